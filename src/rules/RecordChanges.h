#pragma once
// RecordChanges: the one way to say "this saved structure changed". Rules and
// screens call the writer of the structure they changed (the names of the
// save writers); the save layer behind it writes every changed file together
// when the running handler returns to the loop. Each call also emits
// `signalChanged`, so what shows a figure of the record (the head panel)
// refreshes when the record changes instead of polling.
#include "engine/Signal.h"

namespace xiyou {

// The four save files of a zone.
enum class SaveFile { Info = 0, DJL = 1, ZBL = 2, RW = 3 };
inline constexpr int kSaveFileCount = 4;

class RecordChanges {
public:
    virtual ~RecordChanges() = default;

    // The player record, the inventory, the equipment bar, the tasks.
    void baocunshujv_info() { changed(SaveFile::Info); }
    void baocunshujv_daojulan() { changed(SaveFile::DJL); }
    void baocunshujv_zhuangbeilan() { changed(SaveFile::ZBL); }
    void baocunshujv_renwu() { changed(SaveFile::RW); }
    void changed(SaveFile file) {
        fileChanged(file);
        signalChanged.emit(file);
    }

    Signal<SaveFile> signalChanged;

protected:
    virtual void fileChanged(SaveFile file) = 0;
};

}  // namespace xiyou
