#pragma once
// SaveTransfer: how an exported save leaves the game as a file and how a save
// to import comes in, where the platform does it its own way. The page offers
// the export as a download and asks for a pasted text or a picked file; the
// desktop has none and writes the file into the data directory, reads the
// clipboard and takes a file dropped on the window.
#include <string>

namespace xiyou {

class SaveTransfer {
public:
    virtual ~SaveTransfer() = default;
    // Offers `text` to the player as a file named `fileName`; false when it
    // could not be offered.
    virtual bool offerFile(const std::string& fileName, const std::string& text) = 0;
    // Asks the player for a save to import (a pasted text or a picked file);
    // the answer comes later, through the pause menu's importText.
    virtual void askForImport() = 0;
};

}  // namespace xiyou
