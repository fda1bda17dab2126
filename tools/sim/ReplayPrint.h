#pragma once
// xiyou-sim --replay FILE: a shared replay's text fought again headless, its
// rounds printed beside the recorded ones.
#include <cstdio>
#include <string>

namespace xiyou {

// The exit code: 0 when the replay played to the recorded end, 1 when it did
// not or was made with other rules (its recorded rounds are printed), 2 when
// the file is no replay.
int printReplay(const std::string& path, std::FILE* out, std::FILE* err);

}  // namespace xiyou
