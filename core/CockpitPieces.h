#pragma once

namespace quarlen {

// Where the pieces of the cockpit picture ("images/cockpit.png") lie, in its own pixels. The asset
// generator draws the picture by these numbers and the game composes it by them for displays that
// are not 16:9, so the two cannot drift apart.
//
// The picture is drawn for a 16:9 display, 1.5 times the 1280 x 720 layout of the read-outs. On a
// wider display its columns part into three pieces: the left one carries the left-anchored
// read-outs and stays at the left edge, the right one carries the right-anchored read-outs and
// stays at the right edge, the centre one (score screen and guns) stays centred; the first column
// of the centre and of the right piece is plain panel and frame, repeated to fill the gap before
// it. On a taller display the top frame stays at the top, the lower panels at the bottom, and the
// rows between (window and pillars) stretch.
struct CockpitPieces {
    // Columns [left, right) of rows [top, bottom).
    struct Box {
        int left;
        int top;
        int right;
        int bottom;
    };

    static constexpr int WIDTH = 1920;
    static constexpr int HEIGHT = 1080;

    // The inset screens under the read-outs: the hit counter, the laser label and bar, the score
    // line, and the km/h readout with the speed bar above the odometer. The odometer keeps to its
    // screen at every shape, so the right piece carries it too.
    static constexpr Box HIT_SCREEN{244, 964, 444, 1022};
    static constexpr Box LASER_SCREEN{462, 960, 694, 1024};
    static constexpr Box SCORE_SCREEN{728, 932, 1192, 1004};
    static constexpr Box SPEED_SCREEN{1228, 934, 1456, 1064};
    // How far a screen's glass lies inside its edge: the recessed rim around it.
    static constexpr int GLASS_INSET = 6;

    // First column of the centre piece and of the right piece; neither holds a rivet, rim or seam.
    static constexpr int CENTRE_START = 706;
    static constexpr int RIGHT_START = 1216;

    // Rows above FRAME_BOTTOM are the top frame, rows from GROUP_TOP on the lower panels.
    static constexpr int FRAME_BOTTOM = 48;
    static constexpr int GROUP_TOP = 740;
};

}  // namespace quarlen
