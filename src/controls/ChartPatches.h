#pragma once
// Memo of handle drawings. A handle that is not selected looks the same from
// one redraw to the next; only the pixels beneath it may differ. Drawing is a
// pure function of the pixels of the square it touches, so when that square
// holds the same pixels as when the handle was last drawn there, the result
// is copied back instead of drawn again, and the picture stays exactly the
// same. A drag moves one band; the other handles are mostly copied.

#include <QImage>
#include <QRect>
#include <array>
#include <cstdint>
#include <vector>

class ChartPatches
{
public:
    // Everything that decides a handle's look besides the pixels beneath it.
    struct Look
    {
        float x = 0, y = 0;
        int item = -1;   // band, or 100 / 200 for a cut handle
        int radius = 0;
        int detail = 0;  // anything else the drawing shows (e.g. a cut frequency)
        bool operator==(const Look &o) const;
    };

    static constexpr int kSlots = 33; // 31 bands and two cut handles
    // Half the side of the square a handle can touch: ring of radius 11 with
    // a 2 px outline, antialiased, and its 16 x 16 text box.
    static constexpr int kReach = 16;

    // Square of the image a handle centred at (x, y) may change.
    static QRect squareAt(const QImage &image, float x, float y);

    // Copies back the slot's drawing when look and pixels beneath match;
    // otherwise remembers the pixels beneath for keep() and returns false.
    bool reuse(QImage &image, int slot, const QRect &square, const Look &look);
    // Keeps what the drawing made of the square reuse() looked at.
    void keep(const QImage &image, int slot);
    void clear();

private:
    struct Patch
    {
        bool valid = false;
        Look look;
        QRect square;
        std::vector<uint32_t> before, after;
    };
    static void grab(const QImage &image, const QRect &r, std::vector<uint32_t> &out);
    static bool same(const QImage &image, const QRect &r, const std::vector<uint32_t> &pixels);

    std::array<Patch, kSlots> patches;
    int pendingSlot = -1;
    Look pendingLook;
    QRect pendingSquare;
    std::vector<uint32_t> pendingBefore;
};
