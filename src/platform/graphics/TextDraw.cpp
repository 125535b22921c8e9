/*
 * Turns a string into quads handed to a sink. It uses the widget's cached layout, or lays the text
 * out into a local one when there is none. It then finds the first letter the scroll shows and
 * walks on from it. In a text box each letter gets a background quad, coloured by whether it lies
 * in the selection. The walk stops at the box's edges, or jumps to the scroll column of the next
 * line. Elsewhere an optional outline puts eight shifted copies behind each letter.
 */
#include <algorithm>

#include "platform/graphics/Frame.h"
#include "platform/graphics/Text.h"
#include "platform/graphics/Texture.h"

namespace {
// The outline's copies of a letter: a twentieth of a line out, all round.
constexpr float kOutline[8][2] = {{-1, 0},        {1, 0},        {0, -1},       {0, 1},
                                  {-0.7f, -0.7f}, {0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, 0.7f}};
}  // namespace

void DrawTextQuads(const std::string& text, TextSettings& s, const TextQuadSink& queue) {
    if (s.width == 0.0f || s.height == 0.0f || text.empty()) return;
    TextData temp;
    TextData* d = s.information;
    if (!d) {
        CalcText(text, s, temp);
        d = &temp;
    }
    // Clamped to both the string and the placed letters (minus the terminating position), so
    // neither vector is read past its end.
    const int n = static_cast<int>(std::min<size_t>(text.size(), d->letterPlaces.size() - 1));
    const int lines = std::min(d->lineCount, static_cast<int>(d->lineStarts.size()) - 1);
    auto lineStart = [&](int line) { return d->lineStarts[static_cast<size_t>(line)]; };
    const int column = std::max(0, s.startCharacter);

    // The first letter shown: the scroll's first line and column, or the
    // first line below it that reaches that far.
    int index = column;
    if (s.multiLine) {
        int line = std::max(0, s.startLine);
        if (line >= lines) return;
        index = lineStart(line) + column;
        while (line + 1 < lines && index >= lineStart(line + 1)) {
            ++line;
            index = lineStart(line) + column;
        }
    }
    if (index >= n) return;

    const bool textBox = s.hAlign == kTextBoxAlign || s.hAlign == kWrappedTextBoxAlign;
    const int selFirst = std::min(s.cursorLoc, s.selectedStart), selEnd = std::max(s.cursorLoc, s.selectedStart);
    const Frame& white = FrameOf("white");
    const AnimationSet* font = FindAnimationSet(s.font);
    const float scale = s.charHeight;

    for (int i = index; i < n;) {
        const LetterPlace& p = d->letterPlaces[static_cast<size_t>(i)];
        const int code = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
        if (textBox) {
            // A text box draws only what lies inside it.
            const bool below = s.multiLine && p.y * scale < -s.height / 2;
            if (below) break;
            // The layout hides a single line's letters past the right edge;
            // their backgrounds would stick out of the box.
            if (!s.multiLine && p.width == 0.0f && d->letterWidths[static_cast<size_t>(i)] > 0.0f) break;
            if (p.x * scale > s.width / 2 || code == '\n') {
                if (!s.multiLine) break;
                int next = TextGetLine(i, d) + 1;
                while (next + 1 < lines && lineStart(next) + column >= lineStart(next + 1)) ++next;  // too short
                if (next >= lines) break;
                i = lineStart(next) + column;
                continue;
            }
        }
        std::uint32_t colour = d->hasColors ? d->letterColors[static_cast<size_t>(i)] : 0xFF000000u;
        const float x = p.x * scale + s.x, y = p.y * scale + s.y;
        if (textBox) {
            const bool selected = i >= selFirst && i < selEnd;
            colour = selected ? s.secondaryColor : s.primaryColor;
            // The background sits just behind the letter. It is a twentieth of a line wider than
            // the letter, so neighbouring backgrounds overlap with no gaps.
            queue(x, y, s.z - 0.0001f, d->letterWidths[static_cast<size_t>(i)] * scale + scale * 0.05f, scale, white,
                  selected ? s.secondaryColorBack : s.primaryColorBack);
        }
        // Spaces and letters the layout hid (width 0) get only their background. The low seven
        // bits pick the font's animation.
        if ((code & 0x7F) != ' ' && p.width > 0.0f) {
            const Frame& letter = FrameIn(font, code & 0x7F, 0);
            // The outline's alpha byte decides whether there is one.
            if (!textBox && (s.outline >> 24) != 0)
                for (const auto& o : kOutline)
                    queue(x + o[0] * scale / 20.0f, y + o[1] * scale / 20.0f, s.z - 0.0001f, p.width * scale, scale,
                          letter, s.outline);
            queue(x, y, s.z, p.width * scale, scale, letter, colour);
        }
        ++i;
    }
}
