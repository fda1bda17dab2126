/*
 * Keeps mails as JSON texts in the player record and moves their items into the inventory. The
 * record stores the oldest first, while callers count from the newest and over readable mails
 * only; storedIndex translates between the two. take() rewrites a mail in its place, so indexes
 * stay as they were, whereas send() and remove() shift them. Changes to the stored mails are
 * announced through RecordChanges.
 */
#include "rules/YouJianXiang.h"

#include "rules/PlayerRecord.h"
#include "rules/RecordChanges.h"

namespace xiyou {

namespace {

// The parse runs without exceptions: broken text gives a discarded value, which is no object and
// so no mail. A time, title or text of the wrong type is passed over and the rest of the mail is
// kept.
std::optional<YouJianXiang::Mail> parseMail(const std::string& text) {
    const Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    YouJianXiang::Mail m;
    if (auto it = j.find("t"); it != j.end() && it->is_number()) m.time = it->get<double>();
    if (auto it = j.find("title"); it != j.end() && it->is_string())
        m.title = it->get<std::string>();
    if (auto it = j.find("text"); it != j.end() && it->is_string()) m.text = it->get<std::string>();
    if (auto it = j.find("item"); it != j.end() && !it->is_null()) m.item = Item::fromJson(*it);
    return m;
}

std::string writeMail(const YouJianXiang::Mail& m) {
    Json j = Json::object();
    j["t"] = m.time;
    j["title"] = m.title;
    j["text"] = m.text;
    j["item"] = m.item ? m.item->toJson() : Json(nullptr);
    return j.dump();
}

}  // namespace

YouJianXiang::YouJianXiang(PlayerRecord& record, Daojvlan& daojvlan, RecordChanges& changes)
    : record_(record), daojvlan_(daojvlan), changes_(changes) {}

std::size_t YouJianXiang::size() const { return mails().size(); }

std::vector<YouJianXiang::Mail> YouJianXiang::mails() const {
    std::vector<Mail> out;
    for (auto it = record_.yj.rbegin(); it != record_.yj.rend(); ++it) {
        if (auto m = parseMail(*it)) out.push_back(std::move(*m));
    }
    return out;
}

int YouJianXiang::unclaimed() const {
    int n = 0;
    for (const Mail& m : mails()) n += m.item ? 1 : 0;
    return n;
}

// Skips unreadable texts just as mails() does, or the two would disagree. With stored A, broken,
// B, C, index 0 is C, 1 is B and 2 is A at position 0.
int YouJianXiang::storedIndex(int index) const {
    if (index < 0) return -1;
    int seen = 0;
    for (int i = static_cast<int>(record_.yj.size()) - 1; i >= 0; --i) {
        if (!parseMail(record_.yj[static_cast<std::size_t>(i)])) continue;
        if (seen++ == index) return i;
    }
    return -1;
}

void YouJianXiang::send(double time, std::string title, std::string text,
                        std::optional<Item> item) {
    record_.yj.push_back(writeMail({time, std::move(title), std::move(text), std::move(item)}));
    trim();
    changes_.baocunshujv_info();
}

void YouJianXiang::sendOverflow(double time, Item item) {
    const std::string name = item.displayName().empty() ? item.name() : item.displayName();
    const double n = item.count();
    std::string text = "背包已满，" + name;
    if (n > 1) text += "×" + std::to_string(static_cast<long long>(n));
    text += "已放入邮件，背包有空位时即可领取。";
    send(time, "背包已满", std::move(text), std::move(item));
}

// Works from the oldest and drops mails without an item, and unreadable ones, until the cap is
// met. Mails that still hold an item are kept, so the list can stay above kMaxMails.
void YouJianXiang::trim() {
    std::size_t count = record_.yj.size();
    for (std::size_t i = 0; i < record_.yj.size() && count > kMaxMails;) {
        auto m = parseMail(record_.yj[i]);
        if (!m || !m->item) {
            record_.yj.erase(record_.yj.begin() + static_cast<std::ptrdiff_t>(i));
            --count;
        } else {
            ++i;
        }
    }
}

YouJianXiang::Take YouJianXiang::take(int index) {
    const int at = storedIndex(index);
    if (at < 0) return Take::Nothing;
    auto m = parseMail(record_.yj[static_cast<std::size_t>(at)]);
    if (!m || !m->item) return Take::Nothing;
    const Item& item = *m->item;
    const std::string name = item.name();
    bool placed = false;
    // Goods that are no equipment and are already held join their stack, a count of 0 or less
    // adding 1; everything else is placed as a record of its own.
    if (!Daojvlan::isEquipment(name) && daojvlan_.findWuPin(name)) {
        placed = daojvlan_.changeCount(name, item.count() > 0 ? item.count() : 1);
    } else {
        placed = daojvlan_.placeRecord(item) >= 0;
    }
    if (!placed) return Take::Full;
    m->item.reset();
    m->text += "（已领取）";
    record_.yj[static_cast<std::size_t>(at)] = writeMail(*m);
    changes_.baocunshujv_info();
    changes_.baocunshujv_daojulan();
    return Take::Taken;
}

int YouJianXiang::takeAll() {
    int taken = 0;
    const int n = static_cast<int>(mails().size());
    // A full bag does not end the loop, since a later item may still join a stack.
    for (int i = 0; i < n; ++i) taken += take(i) == Take::Taken ? 1 : 0;
    return taken;
}

bool YouJianXiang::remove(int index) {
    const int at = storedIndex(index);
    if (at < 0) return false;
    auto m = parseMail(record_.yj[static_cast<std::size_t>(at)]);
    if (m && m->item) return false;
    record_.yj.erase(record_.yj.begin() + at);
    changes_.baocunshujv_info();
    return true;
}

}  // namespace xiyou
