// Cost of the edit's work per user action at the installer's path length:
// a typed character (insert, caret follow-up, scrolling), a hit test of a
// click, and one paint of the edit text, for Latin and Chinese text.
#include "tests/support/PresentFont.h"
#include "ui/core/ZuApplication.h"
#include "ui/paint/ZuPainter.h"
#include "ui/scene/ZuGraphicsScene.h"
#include "ui/scene/ZuGraphicsView.h"
#include "ui/scene/ZuKeyEvents.h"
#include "ui/text/ZuCharFormat.h"
#include "ui/text/ZuGraphicsEditText.h"
#include "ui/text/ZuSimpleEdit.h"
#include "ui/text/ZuTextDocument.h"
#include "ui/text/ZuTextLayoutEngine.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Converts the performance counter to microseconds from an arbitrary origin, so only differences
// between two calls mean anything.
double nowUs() {
    LARGE_INTEGER t, f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    return 1e6 * static_cast<double>(t.QuadPart) / static_cast<double>(f.QuadPart);
}

// Builds a fresh scene, view and edit for each row, so the Latin and Chinese runs share no layout
// state, then averages the cost of typing, hit testing and painting.
void row(const char* label, wchar_t unit, int count) {
    ZuGraphicsScene scene;
    scene.setFlag(ZuGraphicsScene::OwnsTopLevelItems, true);
    ZuGraphicsView view(&scene);
    view.setSceneRect({0, 0, 400, 60});
    view.setViewport({0, 0, 400, 60});
    auto* edit = new ZuLineEdit(nullptr, &scene);
    edit->resize(380, 23);
    ZuFont font = ZuDefaultFont::defaultFont();
    font.family = presentFamily();
    edit->document()->charFormat()->setFont(font);
    edit->setFocus();

    double start = nowUs();
    for (int i = 0; i < count; ++i) {
        ZuCharEvent event(unit, 0);
        view.sendEvent(&event);
    }
    // Each character is inserted into a longer line than the one before, so with 120 characters
    // this is the mean over lengths 0 to 119, not the cost at a single length.
    const double typeUs = (nowUs() - start) / count;

    ZuGraphicsEditText* text = edit->editText();
    start = nowUs();
    const int hits = 50;
    for (int i = 0; i < hits; ++i)
        text->layout()->hitTest(text->document(), text->boundingRect(), {static_cast<double>(i * 7), 5});
    const double hitUs = (nowUs() - start) / hits;

    ZuLayer layer(400, 30);
    ZuPainter painter(&layer);
    start = nowUs();
    const int paints = 50;
    for (int i = 0; i < paints; ++i)
        text->paint(&painter, nullptr);
    const double paintUs = (nowUs() - start) / paints;
    // Prints the document's own length rather than `count`, showing how many characters the edit
    // actually holds after typing.
    std::printf("| %-14s | %5d | %12.1f | %12.1f | %12.1f |\n", label, edit->document()->length(), typeUs,
                hitUs, paintUs);
}

} // namespace

int main() {
    ZuApplication app;
    std::printf("| text           | chars | us per char  | us per hit   | us per paint |\n");
    std::printf("|----------------|-------|--------------|--------------|--------------|\n");
    // The rows type different counts, so their per-character figures come from different line
    // lengths.
    row("Latin", L'w', 120);
    row("Chinese", L'\x6587', 60);
    return 0;
}
