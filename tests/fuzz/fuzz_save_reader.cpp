// Fuzz target: the save reader. One input describes a zone's save directory
// (the four files, sealed, plain or raw bytes, a `.bak` and a journal); the
// game reads and merges it as at a zone pick. Nothing may crash, and what was
// read must write back and read again unchanged.
//
// Input: a byte of modes (two bits per file: absent, raw bytes, plain text,
// sealed), a byte of extras (bit 0: a sealed `.bak` of the record, bit 1: a
// journal holding the record, bit 2: the journal's raw bytes, bit 3: the
// backup's chunk sealed as an import text and imported), then the
// chunks in the order record, inventory, bar, tasks, backup, journal,
// separated by the byte 0xFF (never part of UTF-8 text).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "flow/Game.h"
#include "save/AtomicFile.h"
#include "save/GameSaves.h"
#include "save/SaveBundle.h"
#include "save/SaveJournal.h"
#include "save/SaveStore.h"
#include "save/SaveText.h"

namespace {

using namespace xiyou;
namespace fs = std::filesystem;

struct Harness {
    fs::path dir;
    SettableClock clock;
    std::unique_ptr<Game> game;

    Harness() {
        dir = fs::temp_directory_path() / ("xiyou-fuzz-save-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        GameOptions o;
        o.dataDir = dir;
        o.settings.savePassphrase = "fuzzkey";
        game = std::make_unique<Game>(clock, std::move(o));
    }
    ~Harness() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void clear() {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    }
    void put(const std::string& name, std::string_view bytes) {
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // A chunk as the game would have stored it, in the given mode.
    std::string stored(std::string_view chunk, int mode) {
        if (mode == 1) return std::string(chunk);
        const std::string text = SaveText::serialise(std::string(chunk));
        if (mode == 2) return text;
        auto sealed = game->saves.store().seal(text);
        return sealed ? *sealed : text;
    }
};

std::vector<std::string_view> split(std::string_view rest) {
    std::vector<std::string_view> out;
    while (out.size() < 6) {
        const auto cut = rest.find('\xff');
        out.push_back(rest.substr(0, cut));
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    out.resize(6);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness h;
    if (size < 2) return 0;
    const std::uint8_t modes = data[0];
    const std::uint8_t extras = data[1];
    const auto chunks = split({reinterpret_cast<const char*>(data) + 2, size - 2});
    static const char* const kNames[4] = {"save-info.json", "save-djl.json", "save-zbl.json",
                                          "save-rw.json"};
    h.clear();
    for (int i = 0; i < 4; ++i) {
        const int mode = (modes >> (2 * i)) & 3;
        if (mode) h.put(kNames[i], h.stored(chunks[static_cast<std::size_t>(i)], mode));
    }
    if (extras & 1) h.put("save-info.json.bak", h.stored(chunks[4], 3));
    if (extras & 2) {
        h.put(SaveJournal::kFileName,
              SaveJournal::encode({{"save-info.json", h.stored(chunks[5], 3)}}));
    } else if (extras & 4) {
        h.put(SaveJournal::kFileName, chunks[5]);
    }

    Game& g = *h.game;
    g.saves.setZone("");
    g.saves.duqvshujv_all();
    if (extras & 8) {
        // A hostile import text: anyone can seal one (the pass phrase ships).
        const auto text = SaveBundleCodec::sealDocument(g.saves, std::string(chunks[4]));
        std::string error;
        const auto bundle = text ? SaveBundleCodec::read(g.saves, *text, error) : std::nullopt;
        std::vector<std::filesystem::path> kept;
        if (bundle) SaveBundleCodec::apply(g.saves, *bundle, 1, kept, error);
    }

    // What was read writes back and reads again as the same.
    const PlayerRecord record = g.ggInfo.playerData;
    PlayerRecord again;
    if (!again.mergeFrom(record.toJson()) || !(again == record)) __builtin_trap();
    const SlotList inventory = g.daojvlan.daojvlan;
    auto slots = slotsFromJson(slotsToJson(inventory));
    if (!slots || *slots != inventory) __builtin_trap();
    for (int f = 0; f < kSaveFileCount; ++f) {
        const std::string text = g.saves.serialised(static_cast<SaveFile>(f));
        if (!SaveText::deserialise(text)) __builtin_trap();
    }
    return 0;
}
