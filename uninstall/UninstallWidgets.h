#pragma once

#include <string>

class ZuGraphicsItem;
class ZuPushButton;

// Small builders the two uninstaller windows share.

// A 90 x 30 button with the white text centred on the "button_" pictures
// (normal, hover, pressed), stretched between borders of 15 on the left and right.
ZuPushButton* makeUninstallTextButton(ZuGraphicsItem* parent, const wchar_t* text,
                                      const wchar_t* accessibleName, const wchar_t* normal,
                                      const wchar_t* hover, const wchar_t* pressed);

// A button of the window's close pictures, at the picture's size.
ZuPushButton* makeUninstallCloseButton(ZuGraphicsItem* parent);

// Enables or disables the button together with its disabled picture.
void setUninstallButtonEnabled(ZuPushButton* button, bool on);
