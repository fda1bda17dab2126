/*
 * Runs the history and restore commands against an open store and turns their results into text
 * and exit codes. Both look the account up by name first, then use its id for the store call.
 * Results go to `out`; an unknown account or a refused restore goes to `err` with exit code 1.
 */
#include "SupportCommands.h"

#include <fmt/format.h>

#include <ctime>

namespace xiyou {

namespace {

// Gives the time in the time zone of the machine running the command.
std::string localTime(std::int64_t unix) {
    const auto t = static_cast<std::time_t>(unix);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// The quotes keep a zone with an empty name visible.
std::string zoneLabel(const std::string& zone) { return "\"" + zone + "\""; }

std::string joined(const std::vector<std::string>& parts) {
    std::string s;
    for (const auto& p : parts) s += (s.empty() ? "" : " ") + p;
    return s;
}

}  // namespace

int printHistory(Store& store, const std::string& account, const std::optional<std::string>& zone,
                 std::ostream& out, std::ostream& err) {
    const auto acc = store.findAccount(account);
    if (!acc) {
        err << "no account " << account << "\n";
        return 1;
    }
    const auto versions = store.history(acc->id, zone);
    if (versions.empty()) {
        out << "account " << account << ": no cloud copy"
            << (zone ? " in zone " + zoneLabel(*zone) : std::string()) << "\n";
        // An account without copies is a valid answer, so it does not count as a failure.
        return 0;
    }
    // An empty start value would equal a zone with an empty name and suppress its heading.
    std::string currentZone = "\x01";  // matches no zone
    for (std::size_t i = 0; i < versions.size(); ++i) {
        const VersionSummary& v = versions[i];
        if (v.zone != currentZone) {
            currentZone = v.zone;
            out << fmt::format("account {} zone {}\n", account, zoneLabel(v.zone));
            out << fmt::format("  {:>7}  {:<19}  {:>9}  {:>5}  {}\n", "version", "time", "bytes",
                               "level", "parts");
        }
        // Needs the rows of a zone side by side, oldest first: for versions 3 and 4 of one zone
        // followed by 2 of another, 4 and 2 are marked.
        const bool newest = i + 1 == versions.size() || versions[i + 1].zone != v.zone;
        out << fmt::format("  {:>7}  {:<19}  {:>9}  {:>5}  {}{}\n", v.version,
                           localTime(v.storedAt), v.bytes, v.level.empty() ? "-" : v.level,
                           joined(v.parts), newest ? "  (newest)" : "");
    }
    return 0;
}

int restoreVersion(Store& store, const std::string& account, const std::string& zone,
                   std::int64_t version, std::int64_t now, std::ostream& out, std::ostream& err) {
    const auto acc = store.findAccount(account);
    if (!acc) {
        err << "no account " << account << "\n";
        return 1;
    }
    // Only the restore's StoreError becomes a message here; one thrown by the account lookup above
    // passes to the caller.
    try {
        const RestoreResult r = store.restore(acc->id, zone, version, now);
        out << fmt::format("account {} zone {}: version {} is current again as version {} ({})\n",
                           account, zoneLabel(zone), version, r.newVersion, joined(r.restored));
        if (!r.missing.empty()) {
            out << fmt::format("  kept as they were (no copy at or before version {}): {}\n",
                               version, joined(r.missing));
        }
        return 0;
    } catch (const StoreError& e) {
        err << "cannot restore: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace xiyou
