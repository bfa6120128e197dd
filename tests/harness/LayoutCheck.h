// Draws the scene offscreen and finds what a player would see as a broken layout: a text
// outside its element or the screen, a word broken inside, two texts or a text and another
// element's button on top of each other. Measures the text as laid out and drawn.
#pragma once
#include "harness/SceneHarness.h"
#include "render/OffscreenRenderer.h"
#include "render/SceneRenderer.h"

#include <string>
#include <vector>

/// Drawn before a picture at least `alpha` opaque (1: any) that lies over all of `box`.
bool coveredLater(const render::SceneRenderer::Box& box, int order, const std::vector<render::SceneRenderer::DrawnCover>& covers,
                  float alpha);

/// Where `o` lies, by the names from below the canvas down to it ("LeaderBoardsHUD/ShareBTN").
std::string pathBelowCanvas(const engine::GameObject& o);

/// How many pixels of two frames of one size differ, and where the first of them is (-1 none).
int differingPixels(const render::OffscreenRenderer& a, const render::OffscreenRenderer& b, int& firstX, int& firstY);

/// One line per fault, each naming `screen`, the language and the element.
std::vector<std::string> layoutFaults(SceneHarness& h, const std::string& screen, const std::string& lang);
/// The same for a frame already drawn with its layout recorded, so other checks can share it.
std::vector<std::string> layoutFaults(const render::OffscreenRenderer& drawn, const std::string& screen, const std::string& lang);

/// One line per visible text below the object `under` (a path from below the canvas) drawn
/// smaller than `minimumShare` of its font size to fit: a caption a player must squint at.
std::vector<std::string> shrunkTextFaults(const render::OffscreenRenderer& drawn, const std::string& screen, const std::string& lang,
                                          const std::string& under, float minimumShare);
