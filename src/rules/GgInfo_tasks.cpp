// GgInfo: task progress by name, and the date helpers.
#include <charconv>

#include "engine/Clock.h"
#include "engine/Rng.h"
#include "engine/Utf8.h"
#include "rules/GgInfo.h"
#include "rules/Ggjy.h"
#include "rules/Numbers.h"
#include "rules/RecordChanges.h"

namespace xiyou {

// ------------------------------------------------------------------ tasks

void GgInfo::AddNewRenWuItem(std::string_view name) {
    // Reading a task on a new day adds the day's entry: the task file follows.
    if (rwUserData.addNewItem(name, GetTime())) changes_.baocunshujv_renwu();
}

RenWuEntry* GgInfo::taskEntry(std::string_view name, bool last) {
    bool appended = false;
    RenWuEntry* e = rwUserData.entryFor(name, GetTime(), last, &appended);
    if (appended) changes_.baocunshujv_renwu();  // a new day's entry
    return e;
}

double GgInfo::GetRenWu(std::string_view name) {
    const RenWuEntry* e = taskEntry(name);
    return e ? e->num : 0;
}

double GgInfo::GetRenWuYaoQiu(std::string_view name) {
    const RenWuEntry* e = taskEntry(name);
    return e ? e->cnum : 0;
}

int GgInfo::GetRenWuWanCheng(std::string_view name) {
    const RenWuEntry* e = taskEntry(name, true);
    return e ? toInt(e->wc) : 0;
}

bool GgInfo::RenWuKeLingQu(std::string_view name) {
    bool appended = false;
    const RenWuList::ValidEntries e = rwUserData.entriesFor(name, GetTime(), &appended);
    if (appended) changes_.baocunshujv_renwu();  // a new day's entry
    const double progress = e.first ? e.first->num : 0;
    const double need = e.first ? e.first->cnum : 0;
    // Taken or not: the last valid entry says, as GetRenWuWanCheng reads it.
    return need <= progress && (e.last ? toInt(e.last->wc) : 0) == 0;
}

void GgInfo::SetRenWu(std::string_view name, double value) {
    if (RenWuEntry* e = taskEntry(name)) e->num = value;
    changes_.baocunshujv_renwu();
}

void GgInfo::SetRenWuAdd(std::string_view name, double amount) {
    if (RenWuEntry* e = taskEntry(name)) e->num += amount;
    changes_.baocunshujv_renwu();
}

void GgInfo::SetRenWuWanCheng(std::string_view name) {
    if (RenWuEntry* e = taskEntry(name)) e->wc = 1;
    changes_.baocunshujv_renwu();
}

bool GgInfo::mergeRenWuFile(const nlohmann::ordered_json& file) {
    return rwUserData.mergeFrom(file, GetTime());
}

// ------------------------------------------------------------------ dates

std::string GgInfo::GetTime() const {
    // Asked at every task lookup: written in one buffer. Month and day are
    // padded to two characters, as pleft(…, 2) pads them.
    const LocalDateTime t = clock_.local();
    char buf[40];
    char* at = std::to_chars(buf, buf + 12, t.year).ptr;
    for (int part : {t.month, t.day}) {
        if (part >= 0 && part < 10) *at++ = '0';
        at = std::to_chars(at, at + 12, part).ptr;
    }
    return std::string(buf, at);
}

std::int64_t GgInfo::GetTimeFullInt() const {
    const LocalDateTime t = clock_.local();
    std::int64_t v = t.year;
    for (int part : {t.month, t.day, t.hour, t.minute, t.second}) v = v * 100 + part;
    return v;
}

std::string GgInfo::pleft(std::string_view text, int length) {
    std::string out(text);
    const std::size_t have = utf8::length(text);
    if (length > 0 && have < static_cast<std::size_t>(length))
        out.insert(0, static_cast<std::size_t>(length) - have, '0');
    return out;
}

}  // namespace xiyou
