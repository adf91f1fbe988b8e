/*
 * Builds vector outlines with cairo and paints board cells, marks, stars and shadows from them.
 * The outline helpers only append to the current path, so a caller clears the path first and fills
 * it afterwards. The painters bracket their work with save and restore, which keeps their clips,
 * fill rules and translations from leaking out. A ShapePath ties both halves together: it is a
 * stored outline that a painter replays at several insets to get rim, face and highlight from one
 * shape. Coordinates have y pointing down, so increasing angles turn clockwise on screen.
 */
#include "Paint.h"

#include <cmath>

void setColor(cairo_t* cr, const Rgb& c, double alpha) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Capping the radius at half the shorter side keeps opposite arcs from overlapping: a 40 by 10
    // box with r = 8 gets 5, a full pill end.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo would draw a line from the previous current point to the first
    // arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Shoelace sum. With y down, a positive result means the corners run clockwise on screen: (1,0),
// (2,2), (0,2) gives (2 + 4 - 2) / 2 = 2.
static double signedArea(const Polygon& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Pt& u = p[i];
        const Pt& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

// Corner i of the result comes from edges i-1 and i, so count and order are kept. Repeated points
// or neighbouring edges in one straight line would make a divisor zero.
Polygon insetPolygon(const Polygon& pts, double d) {
    // Move every edge inwards along its normal and intersect neighbouring edges.
    const size_t n = pts.size();
    const double orient = signedArea(pts) > 0 ? 1.0 : -1.0;
    struct Line {
        Pt p, dir;
    };
    std::vector<Line> lines;
    for (size_t i = 0; i < n; ++i) {
        Pt a = pts[i], b = pts[(i + 1) % n];
        double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        dx /= len;
        dy /= len;
        // Inward normal for this orientation (y down keeps the same rule).
        Pt nrm{-dy * orient, dx * orient};
        lines.push_back({{a.x + nrm.x * d, a.y + nrm.y * d}, {dx, dy}});
    }
    Polygon out;
    for (size_t i = 0; i < n; ++i) {
        const Line& l1 = lines[(i + n - 1) % n];
        const Line& l2 = lines[i];
        double den = l1.dir.x * l2.dir.y - l1.dir.y * l2.dir.x;
        // Distance along l1 to the crossing with l2, from the cross products of the two
        // directions; den is zero when they are parallel.
        double t = ((l2.p.x - l1.p.x) * l2.dir.y - (l2.p.y - l1.p.y) * l2.dir.x) / den;
        out.push_back({l1.p.x + l1.dir.x * t, l1.p.y + l1.dir.y * t});
    }
    return out;
}

void roundedPolygon(cairo_t* cr, const Polygon& pts, double r) {
    const size_t n = pts.size();
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < n; ++i) {
        Pt prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
        double ax = prev.x - cur.x, ay = prev.y - cur.y, bx = next.x - cur.x, by = next.y - cur.y;
        double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        ax /= la, ay /= la, bx /= lb, by /= lb;
        // Half the corner's opening angle. The clamp stops rounding from pushing the dot product
        // past 1, where acos returns NaN.
        double half = std::acos(std::clamp(ax * bx + ay * by, -1.0, 1.0)) / 2;
        // Limits the radius so a tangent point never passes the middle of the shorter edge. On a
        // square of side 10 with r = 8, half is 45 degrees, so rr and dist both become 5.
        double rr = std::min(r, std::min(la, lb) / 2 * std::tan(half));
        double dist = rr / std::tan(half);  // corner to tangent point
        Pt t1{cur.x + ax * dist, cur.y + ay * dist};
        Pt t2{cur.x + bx * dist, cur.y + by * dist};
        // Centre lies on the bisector at rr / sin(half).
        double mx = ax + bx, my = ay + by, ml = std::hypot(mx, my);
        Pt c{cur.x + mx / ml * rr / std::sin(half), cur.y + my / ml * rr / std::sin(half)};
        double a1 = std::atan2(t1.y - c.y, t1.x - c.x), a2 = std::atan2(t2.y - c.y, t2.x - c.x);
        double cross = ax * by - ay * bx;
        if (i == 0) cairo_move_to(cr, t1.x, t1.y); else cairo_line_to(cr, t1.x, t1.y);
        // A negative cross product is a convex corner of a clockwise outline, so the arc runs
        // clockwise too; the other branch serves the opposite turn. The wrong direction would take
        // the long way round the circle.
        if (cross < 0) cairo_arc(cr, c.x, c.y, rr, a1, a2);
        else cairo_arc_negative(cr, c.x, c.y, rr, a1, a2);
    }
    cairo_close_path(cr);
}

// The upright sides are h / 2 long, so the hexagon is regular only when w is about 0.866 h.
Polygon hexagonPointyTop(double w, double h) {
    return {{w / 2, 0}, {w, h / 4}, {w, 3 * h / 4}, {w / 2, h}, {0, 3 * h / 4}, {0, h / 4}};
}
Polygon triangleUp(double w, double h) { return {{w / 2, 0}, {w, h}, {0, h}}; }
Polygon triangleDown(double w, double h) { return {{0, 0}, {w, 0}, {w / 2, h}}; }

// Mean of the corners, which for a triangle is its true centre: triangleUp with h = 90 gives y =
// 60. The list must not be empty.
Pt centroid(const Polygon& pts) {
    Pt c{0, 0};
    for (const Pt& p : pts) c.x += p.x, c.y += p.y;
    return {c.x / pts.size(), c.y / pts.size()};
}

ShapePath rectShape(double w, double h, double radius) {
    // Captures by value, so the outline stays valid after the arguments are gone. The radius
    // shrinks at half the rate of the inset and stops at 1.
    return [=](cairo_t* cr, double inset) {
        roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, std::max(1.0, radius - inset * 0.5));
    };
}

ShapePath polygonShape(const Polygon& pts, double radius) {
    return [=](cairo_t* cr, double inset) {
        roundedPolygon(cr, inset > 0 ? insetPolygon(pts, inset) : pts, std::max(1.0, radius - inset * 0.5));
    };
}

void verticalGradient(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom,
                      double alphaTop, double alphaBottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0, alphaTop);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0, alphaBottom);
    cairo_set_source(cr, g);
    // The context holds its own reference after cairo_set_source, so this only releases ours.
    cairo_pattern_destroy(g);
}

void bevelCell(cairo_t* cr, const ShapePath& shape, double w, double h, const Rgb& base,
               Pt markCentre, double markSize, int mark) {
    const double rim = 2.0;   // keeps neighbouring cells apart on the board
    const double lift = 5.0;  // depth of the darker lower side
    cairo_save(cr);
    // Lower side of the block.
    cairo_new_path(cr);
    shape(cr, rim);
    setColor(cr, base.shade(0.72));
    cairo_fill(cr);
    // The face, lifted a little.
    cairo_save(cr);
    // Raising the face by 2.5 while insetting it by 4.5 lines up its top with the lower side at y
    // = 2 for a rectangle. Its bottom lands at h - 7 against h - 2, leaving 5 units of dark side
    // visible.
    cairo_translate(cr, 0, -lift * 0.5);
    cairo_new_path(cr);
    shape(cr, rim + lift * 0.5);
    verticalGradient(cr, 0, h, base.tint(0.12), base.shade(0.94));
    cairo_fill(cr);
    // Gloss over the upper half and a thin light edge along the top of the face.
    cairo_new_path(cr);
    shape(cr, rim + lift * 0.5);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, w, h * 0.5);
    verticalGradient(cr, 0, h * 0.5, Rgb{255, 255, 255}, Rgb{255, 255, 255}, 0.24, 0.0);
    cairo_fill(cr);
    cairo_new_path(cr);
    shape(cr, rim + lift * 0.5);
    // Path points are fixed when added, so this moves only the second copy. Even-odd filling keeps
    // the areas covered once, and the clip drops the part below the face, leaving a 3 unit strip
    // along the top.
    cairo_translate(cr, 0, 3);
    shape(cr, rim + lift * 0.5);
    cairo_translate(cr, 0, -3);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, Rgb{255, 255, 255}, 0.38);
    cairo_fill(cr);
    // Drops the clip, the even-odd rule and the lift, so the mark below has to subtract the lift
    // itself.
    cairo_restore(cr);
    // The inner mark: engraved, a shade darker with a light lower edge.
    if (mark >= 0) {
        // The light copy goes first, 1.5 lower; the dark one then covers most of it and leaves a
        // lit lower edge.
        cairo_new_path(cr);
        markPath(cr, mark, markCentre.x, markCentre.y - lift * 0.5 + 1.5, markSize);
        setColor(cr, Rgb{255, 255, 255}, 0.30);
        cairo_fill(cr);
        cairo_new_path(cr);
        markPath(cr, mark, markCentre.x, markCentre.y - lift * 0.5, markSize);
        setColor(cr, base.shade(0.70), 0.85);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void emptyCell(cairo_t* cr, const ShapePath& shape, double h, const Rgb& tone, double alpha) {
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr, 3);
    setColor(cr, tone, alpha);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    // Inner shadow at the top edge makes the slot read as sunk in.
    cairo_new_path(cr);
    shape(cr, 3);
    cairo_translate(cr, 0, 5);
    shape(cr, 3);
    // Undone before the gradient is set, because its 0 to h range is read in the current
    // coordinates.
    cairo_translate(cr, 0, -5);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    verticalGradient(cr, 0, h, Rgb{0, 0, 0}, Rgb{0, 0, 0}, 0.16, 0.10);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Only adds to the path, and an unknown mark adds nothing. Overlaps and holes rely on cairo's
// default winding fill rule: even-odd would punch out the middle of the plus.
void markPath(cairo_t* cr, int mark, double cx, double cy, double s) {
    switch (mark) {
    case 0:  // dot
        cairo_arc(cr, cx, cy, s * 0.36, 0, 2 * M_PI);
        break;
    case 1:  // diamond
        roundedPolygon(cr, {{cx, cy - s * 0.5}, {cx + s * 0.42, cy}, {cx, cy + s * 0.5}, {cx - s * 0.42, cy}}, 3);
        break;
    case 2: {  // plus
        double a = s * 0.5, t = s * 0.17;
        roundedRect(cr, cx - a, cy - t, 2 * a, 2 * t, t * 0.6);
        roundedRect(cr, cx - t, cy - a, 2 * t, 2 * a, t * 0.6);
        break;
    }
    case 3:  // triangle
        roundedPolygon(cr, {{cx, cy - s * 0.46}, {cx + s * 0.5, cy + s * 0.38}, {cx - s * 0.5, cy + s * 0.38}}, 3);
        break;
    case 4:  // ring
        cairo_arc(cr, cx, cy, s * 0.44, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        // Running against the outer circle cancels the winding, which makes the hole.
        cairo_arc_negative(cr, cx, cy, s * 0.24, 2 * M_PI, 0);
        break;
    case 5: {  // two bars
        double bw = s * 0.9, bh = s * 0.2;
        roundedRect(cr, cx - bw / 2, cy - s * 0.3 - bh / 2, bw, bh, bh / 2);
        roundedRect(cr, cx - bw / 2, cy + s * 0.3 - bh / 2, bw, bh, bh / 2);
        break;
    }
    case 6:  // star
        starPath(cr, cx, cy + s * 0.04, s * 0.55, s * 0.25);
        break;
    case 7: {  // hollow square
        double a = s * 0.42;
        roundedRect(cr, cx - a, cy - a, 2 * a, 2 * a, 4);
        cairo_new_sub_path(cr);
        double b = s * 0.2;
        // The negative width reverses the direction of this rectangle, so it cuts a hole in the
        // clockwise outer square.
        cairo_rectangle(cr, cx + b, cy - b, -2 * b, 2 * b);
        break;
    }
    default:
        break;
    }
}

// Alternates outer and inner radius from straight up, at steps of pi / points. At least one point
// is needed, as p[0] is always read.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    Polygon p;
    for (int i = 0; i < points * 2; ++i) {
        double a = -M_PI / 2 + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].x, p[i].y);
    cairo_close_path(cr);
}

void goldStar(cairo_t* cr, double cx, double cy, double outer, const Rgb& fill) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    starPath(cr, cx, cy, outer * 0.9, outer * 0.43);
    // Half the stroke lies outside the star, so its tips reach 0.9 + 0.08 = 0.98 of outer and stay
    // within the requested size. The fill then hides the inner half.
    cairo_set_line_width(cr, outer * 0.16);
    setColor(cr, fill.shade(0.78));
    cairo_stroke_preserve(cr);
    verticalGradient(cr, cy - outer, cy + outer, fill.tint(0.25), fill.shade(0.95));
    cairo_fill(cr);
    // Upper-left facet highlight.
    cairo_new_path(cr);
    starPath(cr, cx, cy, outer * 0.9, outer * 0.43);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - outer, cy - outer);
    cairo_line_to(cr, cx + outer, cy - outer);
    cairo_line_to(cr, cx - outer, cy + outer * 0.3);
    cairo_close_path(cr);
    setColor(cr, Rgb{255, 255, 255}, 0.25);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Stacks faint strokes from widest to narrowest, each reaching i units beyond the edge, so
// darkness fades outwards. The path callback runs once per pass and must give the same outline
// each time; zero passes draw nothing.
void softShadow(cairo_t* cr, const std::function<void(cairo_t*)>& path, double dy, double alpha, int passes) {
    cairo_save(cr);
    for (int i = passes; i >= 1; --i) {
        // Restoring after each pass keeps dy from adding up from one pass to the next.
        cairo_save(cr);
        cairo_translate(cr, 0, dy);
        cairo_new_path(cr);
        path(cr);
        cairo_set_line_width(cr, i * 2.0);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Layers blend rather than add: alpha 0.4 over 4 passes gives 1 - 0.9^4, about 0.34, deep
        // inside the shape.
        cairo_set_source_rgba(cr, 0, 0, 0, alpha / passes);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}
