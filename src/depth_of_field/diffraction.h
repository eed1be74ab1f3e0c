#pragma once

namespace lumivant {

// The diameter of the Airy disc per unit of f-number, 2.44 times a wavelength of 550 nm, in
// millimetres: the single nearest to 0.001342.
inline constexpr float AIRY_MM_PER_F_NUMBER = 0.001342f;

// The Airy disc of an aperture, 0.001342 N millimetres, stored.
float AiryDiscMm(float Aperture);

// Diffraction blurs more than the circle of confusion: the Airy disc is the larger.
bool DiffractionLimited(float Aperture, float CircleOfConfusionMm);

// For a range from n to F focused at s (in inches) with a lens of f inches: the defocus blur at
// either end is K / N at f-number N, with K = f^2 (F - n) / ((s - f) (F + n)) in millimetres;
// the total blur sqrt((K / N)^2 + (0.001342 N)^2) is least at N = sqrt(K / 0.001342), where it
// is sqrt(2 K 0.001342). Each value stored.
struct LeastBlur {
  float DefocusMm;    // K
  float FNumber;      // N*
  float TotalBlurMm;  // at N*
};
LeastBlur LeastTotalBlur(float FocalLengthIn, float NearLimit, float FarLimit, float FocusDistance);

}  // namespace lumivant
