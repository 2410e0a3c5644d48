#pragma once
// Generates Torvel TSV files of a plausible river section in either layout, as the meter writes
// them: the key/value header, the column-name and units lines, the start edge, one row per vertical
// and the end edge. Also returns the values it used, so tests can check a reader against them.
#include <string>
#include <vector>

namespace fm::torvelgen {

struct Options {
    bool longLayout = false;
    int verticals = 12;
    std::string lengthUnit = "m";        // m, cm or mm
    std::string dischargeUnit = "m^3/s"; // m^3/s or lps
    std::string velocityUnit = "m/s";    // m/s, cm/s or mm/s (long layout only)
    bool withTime = true;                // a time of day per row (long: "-" when false)
    bool monthFirst = false;             // the "Operator Name" key: dates month first
    bool rightStartEdge = false;
    bool descending = false;             // distances fall from the start edge to the end edge
    bool meanSection = false;
    std::vector<int> methods;            // method codes to cycle through; empty = every usable one
    unsigned seed = 1;
    std::string site = "Brevik Creek";
    std::string operatorName = "A. Lindqvist";
    int year = 2021, month = 4, day = 3;
    int startHour = 10, startMinute = 0; // time of the start edge
    double width = 12.0;                 // m, edge to edge
    double maxDepth = 0.9;               // m
    double meanVelocity = 0.45;          // m/s, of the deepest vertical
    double edgeDepth = 0.0;              // m, depth at both edges (0: sloping banks)
    double firstEdgePosition = 1.5;      // m, distance of the start edge (the end edge when descending)
    double iceThickness = 0.25;          // m, for the ice methods (long layout)
    int extraHeaderFields = 0;           // further header lines before the totals (fault cases)
    bool decimalComma = false;           // header totals written with ',' ("12,500 m")
};

struct Point {
    double relativeDepth; // fraction of the depth, from the surface
    double depth;         // m below the surface
    double velocity;      // m/s
};

struct Station {
    int number = 0;
    int method = 0;       // 0 for an edge
    double position = 0;  // m
    double depth = 0;     // m
    double edgeFactor = 0;
    double gauge = 0;     // m
    double meanVelocity = 0;
    double width = 0;     // mid-section width, m
    double q = 0;         // m^3/s
    int secondsOfDay = 0; // time of the row
    std::vector<Point> points;
};

struct Generated {
    std::string text; // the file, lines ending in CR LF
    std::vector<Station> stations;
    double width = 0, discharge = 0, area = 0, meanDepth = 0, meanVelocity = 0, stage = 0;
    int headerSecondsOfDay = 0;
};

// Method codes a layout can carry (the short layout lacks the columns of 4, 7 and 8).
std::vector<int> UsableMethods(bool longLayout);

Generated Generate(const Options& options);

} // namespace fm::torvelgen
