#pragma once
// One picture kind: parsed once from its recipe, then asked to paint each
// language and state it is written in.

#include <cairo.h>

#include <map>
#include <memory>
#include <string>

#include "Fields.h"

namespace assetgen {

struct PaintRequest {
    std::string language;  // zh, ft or ja for worded pictures; empty otherwise
    std::string state;     // "normal", or a variant name such as "pressed"
};

class Painter {
  public:
    virtual ~Painter() = default;
    // Paints onto a transparent surface of the entry's size.
    virtual void paint(cairo_t* cr, const Size& size, const PaintRequest& request) const = 0;
    // Worded kinds may split their work: a layer that is the same in every
    // language (drawn once), and the words on top of a copy of it. paint()
    // of such a kind is paintBase() followed by paintWords().
    virtual bool layered() const { return false; }
    virtual void paintBase(cairo_t*, const Size&, const PaintRequest&) const {}
    virtual void paintWords(cairo_t*, const Size&, const PaintRequest&) const {}
    // Kinds that draw a pushed-in look themselves; the "disabled" and "off"
    // variants are made for every kind by greying the normal picture.
    virtual bool drawsPressed() const { return false; }
};

// Base class of the kinds that split their work as above.
class LayeredPainter : public Painter {
  public:
    bool layered() const override { return true; }
    void paint(cairo_t* cr, const Size& size, const PaintRequest& request) const override {
        paintBase(cr, size, request);
        paintWords(cr, size, request);
    }
};

using ParseFn = std::unique_ptr<Painter> (*)(Fields& fields, const Size& size);

// Every picture kind by its manifest name.
const std::map<std::string, ParseFn>& pictureKinds();

}  // namespace assetgen
