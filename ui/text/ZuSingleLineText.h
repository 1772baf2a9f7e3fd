#pragma once

#include "base/ZuString.h"

// What of a pasted or assigned text may enter a single-line edit: leading
// line breaks are skipped and the text ends at the next line break (CR, LF,
// U+2028, U+2029); a tab becomes one space; every other control character
// (C0, DEL, C1) and every unpaired surrogate half is dropped.
ZuString zuSingleLineText(const ZuString& text);

// True for the characters typing may not insert into a single-line edit.
bool zuIsControlCharacter(wchar_t c);
