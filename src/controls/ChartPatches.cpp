/*
 * Saves square pieces of a 32-bit image and puts them back, so that a drawing already made over
 * identical pixels need not be made again. reuse() either copies a stored result into the image or
 * records the pixels beneath and marks the slot as pending. After a miss the caller draws, and
 * keep() then stores the outcome. One pending record serves all slots, so keep() must follow its
 * own reuse() before another slot is tried.
 */
#include "ChartPatches.h"

#include <cmath>
#include <cstring>

bool ChartPatches::Look::operator==(const Look &o) const
{
    // Bit for bit: the same floats place the drawing on the same subpixels.
    return std::memcmp(&x, &o.x, sizeof x) == 0 && std::memcmp(&y, &o.y, sizeof y) == 0
           && item == o.item && radius == o.radius && detail == o.detail;
}

QRect ChartPatches::squareAt(const QImage &image, float x, float y)
{
    // Checked before the conversion to int, which is undefined for NaN and for floats out of
    // range. The empty rectangle makes reuse() decline.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e6f || std::fabs(y) > 1e6f)
        return QRect();
    const int cx = int(std::floor(x));
    const int cy = int(std::floor(y));
    // With x = 50.7, cx is 50 and the square spans columns 34 to 67. Clipping to the image keeps
    // the row copies in bounds.
    return QRect(cx - kReach, cy - kReach, 2 * kReach + 2, 2 * kReach + 2) & image.rect();
}

void ChartPatches::grab(const QImage &image, const QRect &r, std::vector<uint32_t> &out)
{
    out.resize(std::size_t(r.width()) * std::size_t(r.height()));
    uint32_t *dst = out.data();
    for (int row = r.top(); row <= r.bottom(); ++row) {
        std::memcpy(dst, image.constScanLine(row) + r.left() * 4, std::size_t(r.width()) * 4);
        dst += r.width();
    }
}

bool ChartPatches::same(const QImage &image, const QRect &r, const std::vector<uint32_t> &pixels)
{
    if (pixels.size() != std::size_t(r.width()) * std::size_t(r.height()))
        return false;
    const uint32_t *src = pixels.data();
    for (int row = r.top(); row <= r.bottom(); ++row) {
        if (std::memcmp(src, image.constScanLine(row) + r.left() * 4, std::size_t(r.width()) * 4) != 0)
            return false;
        src += r.width();
    }
    return true;
}

bool ChartPatches::reuse(QImage &image, int slot, const QRect &square, const Look &look)
{
    // Reset first, so that after a hit or a refused call keep() has nothing to store.
    pendingSlot = -1;
    if (slot < 0 || slot >= kSlots || square.isEmpty() || image.depth() != 32)
        return false;
    Patch &p = patches[std::size_t(slot)];
    if (p.valid && p.square == square && p.look == look && same(image, square, p.before)) {
        uint32_t *src = p.after.data();
        for (int row = square.top(); row <= square.bottom(); ++row) {
            std::memcpy(image.scanLine(row) + square.left() * 4, src, std::size_t(square.width()) * 4);
            src += square.width();
        }
        return true;
    }
    grab(image, square, pendingBefore);
    pendingSlot = slot;
    pendingLook = look;
    pendingSquare = square;
    return false;
}

void ChartPatches::keep(const QImage &image, int slot)
{
    if (slot != pendingSlot || slot < 0)
        return;
    Patch &p = patches[std::size_t(slot)];
    // Swapping avoids a copy and leaves the old buffer for the next grab() to refill.
    p.before.swap(pendingBefore);
    grab(image, pendingSquare, p.after);
    p.look = pendingLook;
    p.square = pendingSquare;
    p.valid = true;
    pendingSlot = -1;
}

void ChartPatches::clear()
{
    for (Patch &p : patches)
        p.valid = false;
    pendingSlot = -1;
}
