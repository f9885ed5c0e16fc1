// What a program of its own does with the library: the window's digits for texts and numbers,
// its faults as exceptions, its domain errors through a callback.

#include <cstdio>
#include <string>

#include <varnosk/varnosk.h>

int main() {
    // Texts, read as the window reads its fields: the window's own example.
    const varnosk::GpsTexts texts =
        varnosk::gps("22.53458", "113.920587", "22.5246", "113.92195167");
    std::printf("gps texts: %s %s\n", texts.distance_m.c_str(), texts.bearing_deg.c_str());

    // Numbers, taken as the stored doubles.
    const varnosk::TriangleResult triangle = varnosk::triangle(200, 180, 10);
    std::printf("triangle: %s %s %s\n", varnosk::formatNumber(triangle.c).c_str(),
                varnosk::formatNumber(triangle.angle_B).c_str(),
                varnosk::formatNumber(triangle.angle_C).c_str());

    // A domain error is reported and the computation goes on; here to a fault.
    const varnosk::ScopedDomainErrorCallback report(
        [](const std::string& text) { std::printf("reported: %s\n", text.c_str()); });
    try {
        varnosk::triangle("2.9", "3.3", "90");
    } catch (const varnosk::EInvalidOp& fault) {
        std::printf("EInvalidOp: %s\n", fault.what());
    }

    // Any fault is a std::exception with the window's message.
    try {
        varnosk::gps("22.5", "abc", "x", "1");
    } catch (const std::exception& fault) {
        std::printf("failed: %s\n", fault.what());
    }

    // Many computations under one switch of the floating-point environment.
    double distances[2];
    {
        const varnosk::Batch batch;
        distances[0] = batch.gps(0, 0, 1, 0).distance_m;
        distances[1] = batch.gps(89, 0, 90, 0).distance_m;
    }
    std::printf("one degree of latitude from the equator and from 89 degrees north: %s m, %s m\n",
                varnosk::formatNumber(distances[0]).c_str(),
                varnosk::formatNumber(distances[1]).c_str());
    return 0;
}
