// The one definition of the stand-ins that the Linux check links in. The check force-includes their
// header into this file too, with BRISK_DEFINE_STAND_INS set for this file alone.
