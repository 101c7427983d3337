// The hourglass cursor while the program waits for the server. Does nothing without a GUI.
#pragma once

class THourglass {
public:
    // onlyOverDefault: show it only when no other cursor is showing already.
    explicit THourglass(bool onlyOverDefault = true);
    ~THourglass();
    THourglass(const THourglass &) = delete;
    THourglass &operator=(const THourglass &) = delete;

private:
    bool FShown = false;
};
