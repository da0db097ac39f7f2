/*
 * Ranks every whole-degree hue at the input's chroma and tone by estimated warmth, then answers
 * questions about that ring of colours. The constructor fills the ring and finds its coldest and
 * warmest points; the const queries only read them. Relative temperature rescales the raw estimate
 * to those extremes, and both the complement and the analogous colours are chosen by it.
 */
#include "color/temperature.h"

#include <cmath>

#include "color/angles.h"
#include "color/lab.h"

namespace brisk::color {
namespace {

// Whether angle lies on the arc that runs anticlockwise from a to b, ends included.
bool isBetween(double angle, double a, double b) {
  // An arc with a < b is one plain interval; otherwise it passes through 0. From 350 to 10, both
  // 355 and 5 are inside and 180 is not.
  if (a < b) return a <= angle && angle <= b;
  return a <= angle || angle <= b;
}

}  // namespace

ColorTemperature::ColorTemperature(const Hct& input) : _input(input) {
  // 361 entries, so that a hue such as 359.6, which rounds to 360, still has an index.
  _byHue.reserve(361);
  for (int hue = 0; hue <= 360; ++hue) _byHue.push_back(Hct::from(hue, input.chroma(), input.tone()));

  // Ties go to the earliest coldest and the latest warmest, the input counting as the last entry.
  const Hct* coldest = &_byHue.front();
  // These point into _byHue or at _input, so the ring must not grow while they are in use; only
  // the hues are kept afterwards.
  const Hct* warmest = &_byHue.front();
  _coldestTemperature = _warmestTemperature = rawTemperature(*coldest);
  auto consider = [&](const Hct& hct) {
    const double temperature = rawTemperature(hct);
    if (temperature < _coldestTemperature) {
      _coldestTemperature = temperature;
      coldest = &hct;
    }
    if (temperature >= _warmestTemperature) {
      _warmestTemperature = temperature;
      warmest = &hct;
    }
  };
  for (std::size_t i = 1; i < _byHue.size(); ++i) consider(_byHue[i]);
  consider(_input);
  _coldestHue = coldest->hue();
  _warmestHue = warmest->hue();
}

double ColorTemperature::rawTemperature(const Hct& hct) {
  const Lab lab = labFromArgb(hct.argb());
  const double hue = sanitizeDegrees(degreesFromRadians(std::atan2(lab.b, lab.a)));
  const double chroma = std::hypot(lab.a, lab.b);
  // The cosine peaks at L*a*b* hue 50 and is lowest opposite, at 230; chroma scales the swing.
  // Zero chroma gives −0.5, and chroma 50 at hue 50 about 0.8.
  return -0.5 + 0.02 * std::pow(chroma, 1.07) * std::cos(radiansFromDegrees(sanitizeDegrees(hue - 50.0)));
}

double ColorTemperature::relativeTemperature(const Hct& hct) const {
  const double range = _warmestTemperature - _coldestTemperature;
  // At tone 0 or 100 every hue is the same grey.
  if (range == 0.0) return 0.5;
  // Colours of another chroma or tone can land outside 0–1.
  return (rawTemperature(hct) - _coldestTemperature) / range;
}

const Hct& ColorTemperature::atHue(double hue) const {
  return _byHue[static_cast<std::size_t>(std::round(hue))];
}

Hct ColorTemperature::complement() const {
  const double range = _warmestTemperature - _coldestTemperature;
  // The search runs over the arc between the extremes that does not hold the input, which puts the
  // answer on the other side.
  const bool inputIsColdToWarm = isBetween(_input.hue(), _coldestHue, _warmestHue);
  const double startHue = inputIsColdToWarm ? _warmestHue : _coldestHue;
  const double endHue = inputIsColdToWarm ? _coldestHue : _warmestHue;
  // An input at 0.2 looks for a colour at 0.8.
  const double wantedTemperature = 1.0 - relativeTemperature(_input);

  Hct answer = atHue(_input.hue());
  double smallestError = 1000.0;
  for (double addend = 0.0; addend <= 360.0; addend += 1.0) {
    const double hue = sanitizeDegrees(startHue + addend);
    if (!isBetween(hue, startHue, endHue)) continue;
    const Hct& candidate = atHue(hue);
    const double error =
        std::abs(wantedTemperature - (rawTemperature(candidate) - _coldestTemperature) / range);
    // The strict comparison keeps the candidate met first on a tie. When all hues are equally warm
    // the error is NaN, no comparison succeeds and the colour at the input's own hue stands.
    if (error < smallestError) {
      smallestError = error;
      answer = candidate;
    }
  }
  return answer;
}

std::vector<Hct> ColorTemperature::analogousColors(int count, int divisions) const {
  const int startHue = static_cast<int>(std::round(_input.hue()));
  const Hct& start = _byHue[startHue];

  double totalDelta = 0.0;
  double lastTemperature = relativeTemperature(start);
  for (int i = 0; i < 360; ++i) {
    const double temperature = relativeTemperature(_byHue[sanitizeDegrees(startHue + i)]);
    // Absolute changes are summed, so warming and cooling both count as distance. One rise from 0
    // to 1 and one fall back total about 2, which six divisions cut into steps of about 0.33.
    totalDelta += std::abs(temperature - lastTemperature);
    lastTemperature = temperature;
  }

  // Walk round the circle, taking a colour each time the temperature has moved another step. A hue may be
  // taken several times when the circle has fewer distinct steps than divisions (greys, for instance).
  std::vector<Hct> steps{start};
  const double step = totalDelta / divisions;
  double walkedDelta = 0.0;
  lastTemperature = relativeTemperature(start);
  for (int addend = 1; steps.size() < static_cast<std::size_t>(divisions); ++addend) {
    const Hct& hct = _byHue[sanitizeDegrees(startHue + addend)];
    const double temperature = relativeTemperature(hct);
    walkedDelta += std::abs(temperature - lastTemperature);
    lastTemperature = temperature;
    // Both the size and `ahead` grow with each take. With one entry and a step of 0.5, a hue is
    // taken at a walked 0.5, and again at the same hue only from 1.5.
    for (int ahead = 0; steps.size() < static_cast<std::size_t>(divisions) &&
                        walkedDelta >= (static_cast<double>(steps.size()) + ahead) * step;
         ++ahead) {
      steps.push_back(hct);
    }
    // After a full turn the rest is filled with the current hue, which guarantees that the loop
    // ends.
    if (addend >= 360) {
      while (steps.size() < static_cast<std::size_t>(divisions)) steps.push_back(hct);
    }
  }

  const int size = static_cast<int>(steps.size());
  // The remainder of a negative index is negative in C++, hence the second wrap: with six steps,
  // −1 becomes 5.
  auto wrapped = [&](int index) { return steps[((index % size) + size) % size]; };
  const int cooler = (count - 1) / 2;
  std::vector<Hct> answers;
  answers.reserve(count);
  for (int i = cooler; i >= 1; --i) answers.push_back(wrapped(-i));
  // The exact input goes in, not steps[0], whose hue was rounded to a whole degree. A count of 3
  // yields steps[5], the input, steps[1].
  answers.push_back(_input);
  for (int i = 1; i < count - cooler; ++i) answers.push_back(wrapped(i));
  return answers;
}

}  // namespace brisk::color
