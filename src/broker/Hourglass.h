// The hourglass cursor while the program waits for the server. The broker knows no screen: a
// program with windows installs the cursor at start; without one the hourglass does nothing.
#pragma once

#include <functional>

class THourglass {
public:
    // show(onlyOverDefault) puts the hourglass up, only while no other cursor shows when asked so,
    // and says whether it did; restore() takes back one that was put up.
    struct Cursor {
        std::function<bool(bool onlyOverDefault)> show;
        std::function<void()> restore;
    };
    // An empty cursor takes the hourglass away again.
    static void Install(Cursor cursor);

    // onlyOverDefault: show it only when no other cursor is showing already.
    explicit THourglass(bool onlyOverDefault = true);
    ~THourglass();
    THourglass(const THourglass &) = delete;
    THourglass &operator=(const THourglass &) = delete;

private:
    // Kept from the cursor that put the hourglass up, which is the one to take it back.
    std::function<void()> FRestore;
};
