// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The picture-transition effects as pure pixel functions: from the old image, the new
// picture and a progress value (0 to 100) to one frame.
//
// Both pictures are placed at the frame's top-left corner; each may differ in size from the
// frame. Effects:
//   5   wipe from the left: with X = W * p / 100 rounded to the nearest (W the frame's width),
//       columns 0 .. X-1 show the new picture in place, the rest the old image.
//   6   wipe from the right: columns W-X .. W-1 show the new picture, the rest the old image.
//   51  zoom out from the centre: with W x H the new picture's size, X = W * p / 100 and
//       Y = X * H / W (both rounded), the centred X x Y part of the picture is stretched
//       without smoothing onto (X-W, Y-H) - (2W-X, 2H-Y), cut to the frame.
//   any other style: the new picture at once.
// At progress 0 (or less) every style gives the old image unchanged; at 100 (or more) the new
// picture at natural size.

// Draws the frame into `frame`, which keeps its size (the control's) and is made Format_RGB32
// if it is not. Frame pixels that the picture due there does not cover keep what they held,
// and pictures with transparency are blended over them: the control fills the frame with its
// background first when that can happen.
void ComposeTransitionFrame(int style, const QImage& oldImage, const QImage& newImage, int progress,
                            QImage& frame);

// The same, with `frame` the top-left part of a frame of `fullSize`: the wipes place their
// edge as in the whole frame.
void ComposeTransitionFrame(int style, const QImage& oldImage, const QImage& newImage, int progress,
                            QImage& frame, QSize fullSize);

// The same frame as a new Format_RGB32 image of `frameSize`, black where neither picture
// covers it.
QImage ComposeTransitionFrame(int style, const QImage& oldImage, const QImage& newImage,
                              int progress, QSize frameSize);

// The same, with the frame the old image's size.
QImage ComposeTransitionFrame(int style, const QImage& oldImage, const QImage& newImage,
                              int progress);

// The part of a frame of `fullSize` that differs between the frames at progress `from` and `to`
// (from < to) of the same transition: for the wipes, the columns the edge passes over; for the
// other effects the whole frame.
QRect ChangedByTransition(int style, int from, int to, QSize fullSize);

// Whether effect 51 can leave frame pixels outside the picture (a picture smaller
// than the frame) or blends (a picture with transparency), so the frame needs its background.
bool ZoomNeedsBackground(const QImage& newImage, QSize frameSize);
