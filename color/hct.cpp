/*
 * Both factories end in the private constructor, which measures the ARGB under standard viewing
 * conditions; from() first has solveHct choose that ARGB.
 */
#include "color/hct.h"

#include "color/cam16.h"
#include "color/hct_solver.h"
#include "color/lab.h"

namespace brisk::color {

Hct::Hct(Argb argb) : _argb(argb) {
  const Cam16 cam = Cam16::fromArgb(argb);
  _hue = cam.hue;
  _chroma = cam.chroma;
  _tone = lstarFromArgb(argb);
}

Hct Hct::from(double hue, double chroma, double tone) {
  return Hct(solveHct(hue, chroma, tone));
}

Hct Hct::fromArgb(Argb argb) {
  return Hct(argb);
}

}  // namespace brisk::color
