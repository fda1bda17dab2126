/*
 * Downloads the game's sound files in the background and passes run or suspend requests to the
 * page's JavaScript. fetchSoundFiles() starts one request per file, all sharing a single
 * heap-allocated Fetch. Each reply, good or bad, counts itself and calls settle(), and the last
 * one frees the Fetch and reports the totals.
 */
#include "audio/WebAudio.h"

#include <emscripten.h>
#include <emscripten/wget.h>

#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/Sound.h"

// src/audio/WebAudio.js
extern "C" void xiyou_audio_context_run(int run);

namespace xiyou {

namespace {

struct Fetch {
    int left = 0;
    int arrived = 0;
    int failed = 0;
    std::function<void(int, int)> done;

    // Counts off one finished file. At the last, the callback and totals are moved to locals
    // before the object deletes itself, so the callback runs without touching freed memory.
    void settle() {
        if (--left > 0) return;
        auto whenDone = std::move(done);
        const int a = arrived, f = failed;
        delete this;
        if (whenDone) whenDone(a, f);
    }
};

void onArrived(unsigned, void* arg, const char*) {
    auto* fetch = static_cast<Fetch*>(arg);
    // The count goes up before settle(), which may delete the object.
    ++fetch->arrived;
    fetch->settle();
}

void onFailed(unsigned, void* arg, int status) {
    auto* fetch = static_cast<Fetch*>(arg);
    ++fetch->failed;
    fetch->settle();
}

}  // namespace

void runAudioContext(bool run) { xiyou_audio_context_run(run ? 1 : 0); }

void fetchSoundFiles(const std::string& url, const std::filesystem::path& folder,
                     std::function<void(int arrived, int failed)> done) {
    // Takes the error instead of letting create_directories throw; it is not examined here.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::vector<std::string> names;
    // The music first: the piece of the place is what the first tap starts.
    for (int m = 1; m < kMusicCount; ++m)
        names.push_back("music-" + std::string(musicName(static_cast<Music>(m))) + ".ogg");
    for (int c = 0; c < kCueCount; ++c)
        names.push_back("cue-" + std::string(cueName(static_cast<Cue>(c))) + ".ogg");
    auto* fetch = new Fetch;  // lives until its last file settles
    // Set in full before the first request, so that left reaches zero only at the last reply,
    // whatever order the replies come in.
    fetch->left = static_cast<int>(names.size());
    fetch->done = std::move(done);
    for (const std::string& name : names) {
        const std::string from = url + name;
        const std::string to = (folder / name).string();
        emscripten_async_wget2(from.c_str(), to.c_str(), "GET", "", fetch, onArrived, onFailed,
                               nullptr);
    }
}

}  // namespace xiyou
