/*
 * Adds up the width of each character of `path`, as the path edit's validator counts it, and
 * compares the sum with kPathEditWidthLimit.
 */
#include "setup/windows/PathEditLimit.h"

#include "ui/text/ZuEditValidaters.h"

bool fitsPathEdit(const std::wstring& path) {
    int width = 0;
    for (wchar_t c : path)
        width += ZuNumWidthDocValidater::widthOf(c);
    return width <= kPathEditWidthLimit;
}
