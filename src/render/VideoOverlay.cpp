/*
 * Draws the current frame of a playing video, scaled to fit and centred, then a close button and a
 * countdown over it. The frame is kept in a streaming texture that is filled again only when the
 * player's serial changes. Two serials are kept apart: serial_ is the frame the texture holds,
 * drawnSerial_ the one last put on screen. draw stores the latter with the seconds and the
 * viewport, and wouldDrawTheSame compares against them, so a caller can skip a frame.
 */
#include "render/VideoOverlay.h"

#include "engine/Engine.h"
#include "engine/HouseVideoService.h"
#include "render/TextRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace render {

// The texture is owned, the renderer only borrowed. SDL frees a renderer's textures along with it,
// so this object has to go first.
VideoOverlay::~VideoOverlay() {
    if (texture_) SDL_DestroyTexture(texture_);
}

namespace {

void fillCircle(SDL_Renderer* r, float cx, float cy, float radius) {
    for (int dy = static_cast<int>(-radius); dy <= static_cast<int>(radius); ++dy) {
        // Half the chord at this height: radius 10 at dy = 6 gives 8. Each row is drawn once, so a
        // translucent disc comes out even.
        const float half = std::sqrt(std::max(0.0f, radius * radius - static_cast<float>(dy * dy)));
        SDL_RenderDrawLineF(r, cx - half, cy + static_cast<float>(dy), cx + half, cy + static_cast<float>(dy));
    }
}

void thickLine(SDL_Renderer* r, float x0, float y0, float x1, float y1, float width) {
    const float len = std::hypot(x1 - x0, y1 - y0);
    // Two equal ends have no direction, and the division below would be by zero.
    if (len <= 0) return;
    const float nx = -(y1 - y0) / len, ny = (x1 - x0) / len;
    // (nx, ny) is the unit vector across the line. Width 2 draws five parallel lines, at -1, -0.5,
    // 0, 0.5 and 1; the half-pixel step keeps slanted strokes free of gaps.
    for (float o = -width / 2; o <= width / 2; o += 0.5f)
        SDL_RenderDrawLineF(r, x0 + nx * o, y0 + ny * o, x1 + nx * o, y1 + ny * o);
}

}  // namespace

bool VideoOverlay::covers(engine::Engine& engine) {
    // The cast gives null both when there is no service and when it is of another type. The
    // static_casts in the other methods rely on this check having passed.
    auto* player = dynamic_cast<engine::HouseVideoService*>(engine.rewardedVideos());
    return player && player->isShowing();
}

bool VideoOverlay::wouldDrawTheSame(engine::Engine& engine, const Viewport& viewport) const {
    if (!covers(engine) || drawnSerial_ < 0) return false;
    auto* player = static_cast<engine::HouseVideoService*>(engine.rewardedVideos());
    return player->frameSerial() == drawnSerial_ && player->secondsLeft() == drawnSeconds_ && viewport.x == drawnViewport_.x &&
           viewport.y == drawnViewport_.y && viewport.width == drawnViewport_.width && viewport.height == drawnViewport_.height;
}

void VideoOverlay::draw(engine::Engine& engine, const Viewport& viewport, TextRenderer& texts, const SDL_Surface* softwareTarget) {
    if (!covers(engine)) {
        // Forgets the last draw, so a player that shows again is drawn even if its serial and
        // seconds are the same as before.
        drawnSerial_ = -1;
        return;
    }
    auto* player = static_cast<engine::HouseVideoService*>(engine.rewardedVideos());
    // The decoder's words are ARGB; a target without alpha reads the same bytes as XRGB, and
    // a texture in the target's own format is drawn by a row copy.
    const unsigned format =
        softwareTarget && softwareTarget->format->format == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    SDL_FRect dst{0, 0, static_cast<float>(viewport.width), static_cast<float>(viewport.height)};
    const engine::VideoFrame* frame = player->currentFrame();
    if (frame) {
        // A texture's size and format are fixed when it is made, so a change in either needs a new
        // one. After a failed creation texture_ is null, and the next draw tries again.
        if (!texture_ || width_ != frame->width || height_ != frame->height || textureFormat_ != format) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, frame->width, frame->height);
            if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
            textureFormat_ = format;
            width_ = frame->width;
            height_ = frame->height;
            // The new texture is still empty; -1 makes the upload below run even if the player is
            // on the same frame.
            serial_ = -1;
        }
        if (texture_ && serial_ != player->frameSerial()) {
            // The pitch of width * 4 bytes means the frame's rows follow each other without
            // padding.
            SDL_UpdateTexture(texture_, nullptr, frame->argb.data(), frame->width * 4);
            serial_ = player->frameSerial();
            ++uploads_;
        }
        // The smaller ratio lets the whole picture fit: 1920 x 1080 in 1024 x 768 takes 0.533,
        // giving 1024 x 576 with bars 96 high above and below.
        const float scale = std::min(static_cast<float>(viewport.width) / static_cast<float>(width_),
                                     static_cast<float>(viewport.height) / static_cast<float>(height_));
        const float w = std::round(static_cast<float>(width_) * scale), h = std::round(static_cast<float>(height_) * scale);
        dst = {std::round((static_cast<float>(viewport.width) - w) / 2), std::round((static_cast<float>(viewport.height) - h) / 2), w, h};
    }
    // Black only where the picture leaves bars (all of it before the first picture).
    const bool whole = frame && texture_ && dst.x <= 0 && dst.y <= 0 && dst.w >= static_cast<float>(viewport.width) &&
                       dst.h >= static_cast<float>(viewport.height);
    if (!whole) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, nullptr);
    }
    if (frame && texture_) SDL_RenderCopyF(renderer_, texture_, nullptr, &dst);

    // Read once, so that the number drawn and the number remembered for wouldDrawTheSame cannot
    // differ.
    const int secondsLeft = player->secondsLeft();
    drawControls(engine, viewport, texts, secondsLeft);
    drawnSerial_ = player->frameSerial();
    drawnSeconds_ = secondsLeft;
    drawnViewport_ = viewport;
}

void VideoOverlay::drawControls(engine::Engine& engine, const Viewport& viewport, TextRenderer& texts, int secondsLeft) {
    // The black fill may have left blending off, and the discs below are translucent.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The controls are placed for the game's screen and drawn in the viewport's pixels.
    const float sx = static_cast<float>(viewport.width) / static_cast<float>(std::max(1, engine.screen().width));
    const float sy = static_cast<float>(viewport.height) / static_cast<float>(std::max(1, engine.screen().height));
    const engine::PixelRect close = engine::HouseVideoService::closeButton(engine.screen().width, engine.screen().height);
    // Taken from the horizontal scale alone, so the button stays round when sx and sy differ.
    const float side = close.w * sx;
    const float cx = (close.x + close.w / 2) * sx, cy = (close.y + close.h / 2) * sy;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 150);
    fillCircle(renderer_, cx, cy, side / 2);
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 235);
    // For a side of 100 the cross reaches 20 pixels each way from the centre, with strokes 8 wide;
    // small buttons keep strokes of at least 2.
    const float arm = side * 0.2f;
    thickLine(renderer_, cx - arm, cy - arm, cx + arm, cy + arm, std::max(2.0f, side * 0.08f));
    thickLine(renderer_, cx - arm, cy + arm, cx + arm, cy - arm, std::max(2.0f, side * 0.08f));

    // The countdown mirrors the close button at the top left.
    const float bx = static_cast<float>(viewport.width) - cx;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 150);
    fillCircle(renderer_, bx, cy, side / 2);
    const std::string left = std::to_string(secondsLeft);
    // Half the badge's side, but at least 12: a side of 40 gives 20, a side of 20 gives 12.
    const int fontSize = std::max(12, static_cast<int>(side * 0.5f));
    // Without a texture for the text, the badge is drawn with no number.
    if (const CachedTexture* t = texts.get(left, fontSize, true, 0, TextAlignment::Left)) {
        // SDL keeps the modulation on the texture, which belongs to the text cache, so it is set
        // before every copy and still holds afterwards.
        SDL_SetTextureColorMod(t->texture, 255, 200, 40);
        SDL_SetTextureAlphaMod(t->texture, 255);
        SDL_Rect dst{static_cast<int>(bx - static_cast<float>(t->width) / 2), static_cast<int>(cy - static_cast<float>(t->height) / 2),
                     t->width, t->height};
        SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
    }
}

}  // namespace render
