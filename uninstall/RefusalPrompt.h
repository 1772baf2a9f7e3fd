#pragma once

class ZuGraphicsItem;
class ZuMessageBox;

// What the progress window says when a deletion run removed nothing: the
// reason (a CleanRefusal) in the user's words, and that the product stays.
const wchar_t* refusalText(int reason);

// A message box over `window`, skinned as the uninstaller's prompts, showing
// refusalText(reason) with one OK button; shown. Null without memory.
ZuMessageBox* showRefusalPrompt(ZuGraphicsItem* window, int reason);
