/*
 * Shows the installed cursor for an object's lifetime; a copied restore stays paired with its
 * show, even if Install replaces the cursor meanwhile.
 */
#include "Hourglass.h"

#include <utility>

namespace {

THourglass::Cursor &installed() {
    static THourglass::Cursor cursor;
    return cursor;
}

} // namespace

void THourglass::Install(Cursor cursor) {
    installed() = std::move(cursor);
}

THourglass::THourglass(bool onlyOverDefault) {
    const Cursor &cursor = installed();
    if (cursor.show && cursor.restore && cursor.show(onlyOverDefault))
        FRestore = cursor.restore;
}

THourglass::~THourglass() {
    if (FRestore)
        FRestore();
}
