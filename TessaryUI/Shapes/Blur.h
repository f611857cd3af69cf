#pragma once

#include "TessaryUI/Tokens/DesignTokens.h"

#include <cstdint>
#include <span>

namespace tessary::ui {

/// The standard deviation of the Gaussian blur of a shadow with the given blur radius: half of it.
double shadowSigma(double radius);

/// How far a shadow can reach beyond the shape that casts it, in whole points: three standard
/// deviations of its blur plus its offset.
int shadowReach(const Shadow& shadow);

/// Blurs a plane of 8-bit coverage values in place with three box blurs in each direction, which
/// together come within a few percent of a Gaussian of `sigma`. The plane holds `height` rows of
/// `width` values, each row starting `stride` bytes after the one before; bytes between rows are
/// neither read nor written. Coverage beyond the edges counts as 0. A sigma below 0.5 changes nothing.
void blurCoverage(std::span<std::uint8_t> plane, int width, int height, int stride, double sigma);

/// How many values on each side of a value `blurCoverage` reads to blur it with `sigma`: the three
/// boxes' half widths together. A value whose neighbours that far match another's is blurred alike.
int blurReach(double sigma);

} // namespace tessary::ui
