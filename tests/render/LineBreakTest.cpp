// Where a wrapped text may break: between words, and between Chinese characters, but never so
// that a line starts with closing punctuation or ends with an opening bracket.
#include "harness/SoftwareTarget.h"
#include "render/TextRenderer.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}
}  // namespace

TEST(LineBreaks, ChinesePunctuationStaysWithTheCharacterBeforeIt) {
    SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    render::TextRenderer texts(target.renderer);
    if (!texts.ready()) GTEST_SKIP() << "no text font installed";
    const std::string closing[] = {"\uFF0C", "\u3002", "\uFF01", "\uFF1F", "\u3001", "\uFF1A", "\u300D", "\uFF09", "!"};
    const std::string opening[] = {"\u300C", "\uFF08"};
    for (const std::string text : {"喜欢 Vantro Wheel 吗？给个好评，或者分享给朋友吧！", "你确定吗？「重置」会清除所有最高分。继续吗？",
                                   "没有网络（请稍后再试），视频暂时无法播放。", "宝石和复活机会都是你的了。继续加油！"}) {
        // Every width from a few characters to the whole text: some width puts each mark at a
        // line's start if nothing keeps it back.
        int wrapped = 0;
        for (int width = 60; width <= 600; width += 7) {
            SCOPED_TRACE(text + " at " + std::to_string(width) + " px");
            const render::TextRenderer::Fit& fit = texts.fit(text, 30, 30, false, width, 0);
            if (fit.wordBroken) continue;  // narrower than a character and its marks: cut as a last resort
            const std::vector<std::string> lines = linesOf(fit.lines);
            wrapped += lines.size() > 1;
            for (size_t i = 0; i < lines.size(); ++i) {
                for (const std::string& mark : closing)
                    if (i > 0) EXPECT_NE(lines[i].rfind(mark, 0), 0u) << "line " << i + 1 << " starts with " << mark << ": " << lines[i];
                for (const std::string& mark : opening)
                    if (i + 1 < lines.size() && lines[i].size() >= mark.size())
                        EXPECT_NE(lines[i].compare(lines[i].size() - mark.size(), mark.size(), mark), 0)
                            << "line " << i + 1 << " ends with " << mark << ": " << lines[i];
            }
        }
        EXPECT_GT(wrapped, 10) << "the text was hardly wrapped";
    }
}

// A short text on two or three lines is set as narrow as that many lines allow: its last line
// is no lone word or character.
TEST(LineBreaks, AShortTextsLinesAreBalanced) {
    SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    render::TextRenderer texts(target.renderer);
    if (!texts.ready()) GTEST_SKIP() << "no text font installed";
    struct Case {
        const char* text;
        int pixelSize, width;
    };
    for (const Case& c : {Case{"颜色要对上！", 80, 340}, Case{"Leave free play", 18, 120}, Case{"Wyjdź z trybu swobodnego", 18, 160},
                          Case{"Tap anywhere to drop the ball", 34, 480}, Case{"New best score! +40 gems", 60, 500}}) {
        SCOPED_TRACE(c.text);
        const render::TextRenderer::Fit fit = texts.fit(c.text, c.pixelSize, c.pixelSize, true, c.width, 0);
        ASSERT_GE(fit.lineCount, 2) << "the case should wrap";
        ASSERT_FALSE(fit.wordBroken);
        EXPECT_LE(fit.widest, c.width);
        // One pixel narrower and the text takes another line (or breaks a word).
        const render::TextRenderer::Fit narrower = texts.fit(c.text, c.pixelSize, c.pixelSize, true, fit.widest - 1, 0);
        EXPECT_TRUE(narrower.lineCount > fit.lineCount || narrower.wordBroken) << "the lines could be narrower: " << fit.lines;
        const std::vector<std::string> lines = linesOf(fit.lines);
        EXPECT_GE(texts.lineWidth(lines.back(), c.pixelSize, true) * 3, fit.widest) << "a lone last line: " << fit.lines;
    }
}
