#pragma once
// The raised, glossy look shared by buttons, round icons, knobs and check
// boxes: a soft drop shadow, a darker lip under the face (its thickness),
// a gradient face with a gloss band, a light inner edge and a border.

#include <cairo.h>

#include "../Color.h"
#include "../Fields.h"
#include "../Text.h"

namespace assetgen {

struct Bevel {
    Color top, bottom, border, lip;
    double radius = -1;  // corner radius; negative: a third of the height
    double lipHeight = -1;
    double borderWidth = 2;
    bool circle = false;
    bool shadow = true;
    double gloss = 0.28;
};

// The default look: light wood with a dark walnut edge.
Bevel woodBevel();

// Reads face_top, face_bottom, border, lip, radius, lip_height, border_width,
// shape (rounded or circle), shadow and gloss on top of `base`.
Bevel readBevel(Fields& f, const Bevel& base);

// Where the face of a bevel drawn in `outer` lies (see drawBevel).
Box bevelFace(const Box& outer, const Bevel& bevel, bool pressed);

// Draws the raised shape filling `outer` and returns the face box (where
// content goes). Pressed: the face sits down on its lip and is darker.
Box drawBevel(cairo_t* cr, const Box& outer, const Bevel& bevel, bool pressed);

}  // namespace assetgen
