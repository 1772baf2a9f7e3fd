#pragma once

// The installer's compiled-in pictures and licence text, registered once per
// process, and the "setup" alias that makes "setup:NAME" find them.
void registerSetupSkin();
