#pragma once
// The page's side of the sound (Emscripten only): the browser's audio context
// suspended or run again, and the sound files fetched into the page's file
// system after the first frame, so that they never hold up the first frame.
#include <filesystem>
#include <functional>
#include <string>

namespace xiyou {

// Suspends (false) or resumes (true) the audio context SDL opened; nothing
// when none is open.
void runAudioContext(bool run);

// Fetches every cue and piece (cue-NAME.ogg, music-NAME.ogg) from `url` (a
// folder of the page's, ending in '/') into `folder`; `done(arrived, failed)`
// is called once every file has come or failed.
void fetchSoundFiles(const std::string& url, const std::filesystem::path& folder,
                     std::function<void(int arrived, int failed)> done);

}  // namespace xiyou
