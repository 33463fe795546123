/*
 * Works out which parts of a fill remain visible under opaque shapes drawn later. Uncovered starts
 * with the whole fill and cuts each later area out of the pieces left so far, using Subtract.
 */
#include "platform/render/frame_covers.h"

namespace {

// Appends the parts of `piece` outside `hole`, which it meets: the rows above and below it,
// then what lies left and right of it in its rows.
void Subtract(const SDL_Rect& piece, const SDL_Rect& hole, std::vector<SDL_Rect>& out) {
  // A 100x100 piece at (0,0) with a 40x50 hole at (20,30) leaves 100x30 above, 100x20 below, 20x50
  // left and 40x50 right. The side pieces span only the hole's rows, so nothing overlaps.
  const int pieceBottom = piece.y + piece.h;
  const int pieceRight = piece.x + piece.w;
  const int top = SDL_max(piece.y, hole.y);
  const int bottom = SDL_min(pieceBottom, hole.y + hole.h);
  const int left = SDL_max(piece.x, hole.x);
  const int right = SDL_min(pieceRight, hole.x + hole.w);
  if (top > piece.y) {
    out.push_back({piece.x, piece.y, piece.w, top - piece.y});
  }
  if (bottom < pieceBottom) {
    out.push_back({piece.x, bottom, piece.w, pieceBottom - bottom});
  }
  if (left > piece.x) {
    out.push_back({piece.x, top, left - piece.x, bottom - top});
  }
  if (right < pieceRight) {
    out.push_back({right, top, pieceRight - right, bottom - top});
  }
}

}  // namespace

void FrameCovers::Add(int order, const SDL_Rect& area) {
  if (area.w > 0 && area.h > 0) {
    areas_.push_back({order, area});
  }
}

void FrameCovers::Uncovered(const SDL_Rect& fill, int order, std::vector<SDL_Rect>& pieces) const {
  pieces.clear();
  if (fill.w <= 0 || fill.h <= 0) {
    return;
  }
  pieces.push_back(fill);
  for (const Area& area : areas_) {
    // Equal orders are skipped too, so a shape's own cover never removes its own fill.
    if (area.order <= order || !SDL_HasIntersection(&area.rect, &fill)) {
      continue;
    }
    scratch_.clear();
    for (const SDL_Rect& piece : pieces) {
      if (SDL_HasIntersection(&piece, &area.rect)) {
        Subtract(piece, area.rect, scratch_);
      } else {
        scratch_.push_back(piece);
      }
    }
    // Checked after each area, so passing the limit midway discards the cuts already made.
    if (scratch_.size() > kMaxPieces) {
      pieces.assign(1, fill);
      return;
    }
    pieces.swap(scratch_);
    if (pieces.empty()) {
      return;
    }
  }
}
