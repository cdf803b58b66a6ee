#pragma once
// Draws an enhanced metafile onto any QPainter: the preview at every zoom, the
// printer and the PDF writer all go through here.
//
// The picture is placed by its frame (rclFrame, 0.01 mm): the frame fills the
// target rectangle. Logical coordinates go to the reference device through the
// window and viewport, and device pixels to paper through the header's device
// size in pixels and millimetres, so files from a Windows drawing canvas (which
// stay in MM_TEXT with the screen of their machine as reference device) land
// at the same place as our own pages.
//
// A damaged file never makes the player read outside the data: the walk stops
// at the first record whose size is impossible, every offset and count inside
// a record is checked against the record, and records that do not fit are
// skipped. The result is then a partial picture.
//
// The work of one page is bounded as well (steps, clip rectangles, picture
// pixels), so that no page hangs the viewer or takes the memory: a page beyond
// a bound stops drawing there and says which bound it crossed.
//
// Needs a QGuiApplication (fonts).
#include <QByteArray>
#include <QRect>
#include <QRectF>
#include <QSize>

class QPainter;

class EmfPlayer
{
public:
    explicit EmfPlayer(const QByteArray &emf);

    // The data start with a readable EMF header.
    bool isValid() const { return m_valid; }

    // Header values as stored: rclFrame in 0.01 mm and rclBounds in device
    // pixels, both inclusive; the reference device in pixels and millimetres.
    QRect frame() const { return m_frame; }
    QRect bounds() const { return m_bounds; }
    QSize deviceSize() const { return m_devicePixels; }
    QSize deviceMillimeters() const { return m_deviceMm; }
    int recordCount() const { return int(m_records); }
    int handleCount() const { return int(m_handles); }
    quint32 byteCount() const { return m_bytes; }

    // The picture's area on paper, in 0.01 mm: the frame with its inclusive
    // right and bottom edges counted (A4: 0, 0, 21000, 29700). Falls back on the
    // bounds when the frame is empty. Empty when the picture cannot be placed.
    QRectF paperRect() const;

    // Draws the picture with its paper rectangle mapped onto target (in the
    // painter's current coordinates). The painter's state is unchanged
    // afterwards. Returns false when nothing could be drawn because the data are
    // not an EMF or the picture cannot be placed, and when the page crossed a
    // bound of its work; *error then says which (in Dutch), and what was drawn
    // before stays.
    bool play(QPainter &painter, const QRectF &target, QString *error = nullptr) const;

    // Plays the page once without showing it: the bound it crosses, or an
    // empty string when it stays within them all. Readers call this before
    // they accept a page, so the viewer never meets a page it cannot draw.
    QString budgetError() const;

private:
    QByteArray m_data;
    bool m_valid = false;
    QRect m_frame;
    QRect m_bounds;
    QSize m_devicePixels;
    QSize m_deviceMm;
    QSize m_deviceMicrometers; // empty when the header has no such field
    quint32 m_bytes = 0;
    quint32 m_records = 0;
    quint32 m_handles = 0;
    quint32 m_headerSize = 0;
};
