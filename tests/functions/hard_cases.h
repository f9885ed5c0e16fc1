#pragma once
// Arguments whose value lies closest to a midpoint between two long doubles, found by
// tests/functions/hard_case_search.cpp (--seed 1 --blocks 16 --block-log2 24 --keep 5),
// with the correctly rounded value from MPFR and the distance to the midpoint in units
// in the last place. Regenerate with that command; do not edit.
// clang-format off

namespace varnosk::functions_test {

struct HardCase {
    const char* function;
    double argument;
    long double correctlyRounded;
    double distanceToMidpoint;
};

inline constexpr HardCase hardCases[] = {
    {"sin", 0x1.0e16818a21f3dp+13, -0x9.352186a6583268p-5L, 0x1.38ea66ce3b9bp-28},
    {"sin", 0x1.24af2d40b0842p-14, 0x9.257969e5a27f416p-17L, 0x1.4681ddcbb3498p-27},
    {"sin", 0x1.3f96c645000f1p-1, 0x9.59e4169fea110d9p-4L, 0x1.76a22db824003p-27},
    {"sin", 0x1.0e16817e3f38ep+13, -0x9.34f3fe6634d7272p-5L, 0x1.4168b8052b648p-26},
    {"sin", 0x1.24af2d41745d7p-14, 0x9.257969ebc149c13p-17L, 0x1.817e36a01179p-26},
    {"cos", 0x1.7e8c9130fa16p-2, 0xe.e57b29c3995e58bp-4L, 0x1.36ef71266f9fdp-27},
    {"cos", 0x1.991d3fdfff229p-10, 0xf.fffeb918c7a08c6p-4L, 0x1.660c18d44d0dep-27},
    {"cos", 0x1.7ff6ff54f7c6fp-6, 0xf.fee010e082f6efdp-4L, 0x1.7720c1fd10601p-27},
    {"cos", 0x1.9ffbbb1bd6c99p+2, 0xf.a0551650228d4b2p-4L, 0x1.b157c3c8b9ea7p-27},
    {"cos", 0x1.7ff6ff5e503eep-6, 0xf.fee010e074f2e42p-4L, 0x1.4220094f1471ep-26},
    {"atan", 0x1.15779c155687ap+34, 0xc.90fdaa203e28fbap-3L, 0x1.0df350f11d99p-29},
    {"atan", 0x1.4e8a6a844fa22p-2, 0xa.1ac6cc7cb0254b2p-5L, 0x1.69e4d0e86c699p-28},
    {"atan", 0x1.4e8a6a8211d82p-2, 0xa.1ac6cc6c7c85575p-5L, 0x1.b7078b1c0e37cp-28},
    {"atan", 0x1.201cd84a9bd92p-2, 0x8.c6d0a7f2f8aaa7fp-5L, 0x1.4a15bf4d8a21cp-27},
    {"atan", 0x1.edee6045958a4p+19, 0xc.90fd257360f8598p-3L, 0x1.713a536e412e1p-27},
    {"asin", 0x1.802b83d3a3ab4p-15, 0xc.015c1eaf23793bap-18L, 0x1.c2fc05e49a8d5p-29},
    {"asin", 0x1.011489556f815p-1, 0x8.6aa57219b4c4ba3p-4L, 0x1.85c82be3615f6p-28},
    {"asin", 0x1.fd3fd38a6ff52p-1, 0xb.bc9b05860144399p-3L, 0x1.7458aca3da01ap-27},
    {"asin", 0x1.fd3fd38b9adfp-1, 0xb.bc9b05b31f7965ap-3L, 0x1.af4254641c90ap-27},
    {"asin", 0x1.5733c888b6b63p-5, 0xa.ba6c0aaa0c643f4p-8L, 0x1.c7dbbefff8bd1p-27},
};

}  // namespace varnosk::functions_test
