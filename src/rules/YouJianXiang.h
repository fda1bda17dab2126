#pragma once
// YouJianXiang: the mailbox. It holds the messages the game sends the player
// and every item that found no free slot when it was gained: such an item
// waits here until the player takes it into a free slot, so a full inventory
// never loses anything. Mails are kept in the player record (`yj`, one JSON
// text per mail, oldest first) and saved with it.
#include <optional>
#include <string>
#include <vector>

#include "rules/Daojvlan.h"

namespace xiyou {

struct PlayerRecord;
class RecordChanges;

class YouJianXiang {
public:
    // Message-only mails beyond this many are dropped, oldest first; mails
    // that still carry an item are never dropped.
    static constexpr std::size_t kMaxMails = 100;

    struct Mail {
        double time = 0;  // Unix seconds it was sent
        std::string title;
        std::string text;
        std::optional<Item> item;  // an item to take, nothing for a message
    };

    YouJianXiang(PlayerRecord& record, Daojvlan& daojvlan, RecordChanges& changes);

    // The mails, newest first (a stored entry that cannot be read is skipped).
    std::vector<Mail> mails() const;
    std::size_t size() const;
    // Mails still carrying an item.
    int unclaimed() const;

    void send(double time, std::string title, std::string text,
              std::optional<Item> item = std::nullopt);
    // An item the full inventory could not take, with the usual note.
    void sendOverflow(double time, Item item);

    enum class Take { Taken, Full, Nothing };
    // Takes the item of mail `index` (newest first) into the inventory: a
    // consumable joins its slot or the first free one, anything else takes
    // the first free slot. The mail stays, as a message, once taken.
    Take take(int index);
    // Takes every item that fits; how many were taken.
    int takeAll();
    // Deletes mail `index`; refused (false) while it still carries an item.
    bool remove(int index);

private:
    int storedIndex(int index) const;  // newest-first index to stored index, -1
    void trim();

    PlayerRecord& record_;
    Daojvlan& daojvlan_;
    RecordChanges& changes_;
};

}  // namespace xiyou
