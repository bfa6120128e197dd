// Texts of any length reach the font library only as far as a texture can show them: a name of
// megabytes from the network neither crashes nor stalls the frame.
#include "harness/SoftwareTarget.h"
#include "render/TextRenderer.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <string>

namespace {
// Appends whole words, so the result can run up to four bytes past the size asked for: 100 gives
// exactly 20 words, while 1 MB (1,048,576) gives 1,048,580 bytes.
std::string words(size_t bytes) {
    std::string s;
    while (s.size() < bytes) s += "name ";
    return s;
}

TEST(HostileText, HugeTextsGiveATextureNoBiggerThanAScreenCanShow) {
    constexpr int MAX_SIDE = 4096;  // px
    struct Case {
        const char* what;
        std::string text;
        // Both in pixels; a wrap of 0 leaves the text on one line.
        int pixelSize, wrap;
    };
    std::string lines;
    // At 28 px a line these would stand over 500,000 px tall, so this case strains the height
    // where the long words strain the width.
    for (int i = 0; i < 20000; ++i) lines += "x\n";
    const Case cases[] = {
        {"10 MB, one word, wrapped", std::string(size_t{10} << 20, 'N'), 28, 480},
        {"1 MB of words, wrapped", words(size_t{1} << 20), 28, 480},
        {"1 MB, one line", std::string(size_t{1} << 20, 'N'), 40, 0},
        {"20,000 line breaks", lines, 28, 480},
        {"a wrap narrower than a letter", std::string(100000, 'W'), 400, 3},
    };
    SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    render::TextRenderer texts(target.renderer);
    if (!texts.ready()) GTEST_SKIP() << "no text font installed";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const render::CachedTexture* t = texts.get(c.text, c.pixelSize, false, c.wrap, render::TextAlignment::Left);
        // Checked first because a text refused altogether would have no size to measure, and
        // refusing it is not the behaviour wanted.
        ASSERT_NE(t, nullptr) << "the start of the text is still drawn";
        EXPECT_GT(t->width, 0);
        EXPECT_LE(t->width, MAX_SIDE);
        EXPECT_LE(t->height, 2 * MAX_SIDE) << "about as many lines as that height holds";
    }
    // Texts as long as the longest translations are drawn whole, on one line or wrapped.
    for (int wrap : {0, 480}) {
        const render::CachedTexture* half = texts.get(words(100), 28, false, wrap, render::TextAlignment::Left);
        // The size is copied out before the next get(), so the comparison does not depend on the
        // first texture outliving it. The 0 for a null texture is never compared, as the assertion
        // below stops the test.
        const int halfSize = half ? (wrap ? half->height : half->width) : 0;
        const render::CachedTexture* whole = texts.get(words(200), 28, false, wrap, render::TextAlignment::Left);
        ASSERT_TRUE(half && whole);
        // Twice the words should come out about twice as large. Asking for more than one and a
        // half times leaves room for uneven line ends but fails if the longer text was cut: a half
        // of 400 px needs a whole above 600.
        EXPECT_GT(wrap ? whole->height : whole->width, halfSize * 3 / 2) << "wrap " << wrap;
    }
}

TEST(HostileText, AOneLineTextEndsWithAnEllipsisWhereItsRectEnds) {
    SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    render::TextRenderer texts(target.renderer);
    if (!texts.ready()) GTEST_SKIP() << "no text font installed";
    constexpr int WIDTH = 300, PX = 28;
    // The last argument asks for a single line cut at the width; without it, as in the next call,
    // the same width wraps the text.
    const render::CachedTexture* shortName = texts.get("Ann", PX, false, WIDTH, render::TextAlignment::Left, true);
    const render::CachedTexture* wrapped = texts.get("Ann", PX, false, WIDTH, render::TextAlignment::Left);
    ASSERT_TRUE(shortName && wrapped);
    EXPECT_EQ(shortName->width, wrapped->width) << "a name that fits is drawn as it is";
    // Three ways to overrun one line: a word with no place to break, many words, and line breaks
    // inside a name that is otherwise short.
    for (const std::string& name : {std::string(size_t{10} << 20, 'N'), words(5000), std::string("Ann\nBob\nCid\nDan")}) {
        const render::CachedTexture* t = texts.get(name, PX, false, WIDTH, render::TextAlignment::Left, true);
        ASSERT_NE(t, nullptr);
        EXPECT_LE(t->width, WIDTH);
        // The short name's height is the measure of one line, so a second line in any of these
        // would exceed it.
        EXPECT_LE(t->height, shortName->height) << "one line";
    }
}

}  // namespace
