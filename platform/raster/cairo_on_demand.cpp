// Cairo, loaded on first use. The platform draws polygons and wide lines, writes PDF pages and PNG
// screenshots with it, but most programs never do any of that: linking it would load fifteen libraries
// and a megabyte into every start. Each function that the platform calls is defined here and forwards to
// the library's own, found once; the definitions stay inside libZEMPM. A program that cannot load the
// library when it first needs it says so in one line and exits with 1.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kCairoLibrary = "libcairo.so.2";

// The static is initialised once even when several threads arrive together: the others wait for
// the load. The handle is never closed, so the function pointers kept by the forwarders stay
// valid.
void* cairo_library() {
  static void* const handle = [] {
    // RTLD_NOW binds every function the library needs at this point, so a broken installation
    // shows up here and not in the middle of a drawing. RTLD_LOCAL keeps its symbols from
    // answering the lookups of libraries loaded later.
    void* loaded = dlopen(kCairoLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!loaded) {
      std::fprintf(stderr, "ZEM: cannot load %s: %s\n", kCairoLibrary, dlerror());
      std::exit(1);
    }
    return loaded;
  }();
  return handle;
}

// Searching through the handle matters: it looks in the library and its dependencies, while a
// global search could find the forwarder of the same name, which would then call itself without
// end.
void* cairo_symbol(const char* name) {
  void* symbol = dlsym(cairo_library(), name);
  if (!symbol) {
    std::fprintf(stderr, "ZEM: %s has no %s\n", kCairoLibrary, name);
    std::exit(1);
  }
  return symbol;
}

}  // namespace

// The library's own function of that name, looked up on its first call.
#define ZEM_CAIRO_CALL(name)                                                                     \
  ([] {                                                                                          \
    static const auto own = reinterpret_cast<decltype(&name)>(cairo_symbol(#name)); /* NOLINT */ \
    return own;                                                                                  \
  }())

// Each forwarder expands the macro once and so has its own static pointer: the first call pays for
// the lookup, later ones for an indirect call. The pointer's type comes from cairo's header. A
// parameter list that strays from the header's would declare an overload, and decltype(&name)
// would then fail to compile.
void cairo_arc(cairo_t* cr, double xc, double yc, double radius, double angle1, double angle2) {
  ZEM_CAIRO_CALL(cairo_arc)(cr, xc, yc, radius, angle1, angle2);
}
void cairo_arc_negative(cairo_t* cr, double xc, double yc, double radius, double angle1, double angle2) {
  ZEM_CAIRO_CALL(cairo_arc_negative)(cr, xc, yc, radius, angle1, angle2);
}
// Clips only ever shrink; a wider one comes back through cairo_restore, so callers save first. The
// path is used up, as it is by fill and stroke.
void cairo_clip(cairo_t* cr) { ZEM_CAIRO_CALL(cairo_clip)(cr); }
void cairo_close_path(cairo_t* cr) { ZEM_CAIRO_CALL(cairo_close_path)(cr); }
// Failure does not give null but a context in an error state, to be asked with cairo_status. The
// context holds its own reference to the surface, so the caller still destroys its own.
cairo_t* cairo_create(cairo_surface_t* target) { return ZEM_CAIRO_CALL(cairo_create)(target); }
void cairo_destroy(cairo_t* cr) { ZEM_CAIRO_CALL(cairo_destroy)(cr); }
void cairo_fill(cairo_t* cr) { ZEM_CAIRO_CALL(cairo_fill)(cr); }
// The way to learn that creating a face failed, since that too returns an object and not null.
cairo_status_t cairo_font_face_status(cairo_font_face_t* font_face) {
  return ZEM_CAIRO_CALL(cairo_font_face_status)(font_face);
}
cairo_font_options_t* cairo_font_options_create(void) { return ZEM_CAIRO_CALL(cairo_font_options_create)(); }
void cairo_font_options_destroy(cairo_font_options_t* options) {
  ZEM_CAIRO_CALL(cairo_font_options_destroy)(options);
}
void cairo_font_options_set_hint_metrics(cairo_font_options_t* options, cairo_hint_metrics_t hint_metrics) {
  ZEM_CAIRO_CALL(cairo_font_options_set_hint_metrics)(options, hint_metrics);
}
void cairo_font_options_set_hint_style(cairo_font_options_t* options, cairo_hint_style_t hint_style) {
  ZEM_CAIRO_CALL(cairo_font_options_set_hint_style)(options, hint_style);
}
// Rows for cairo_image_surface_create_for_data must have this stride or another that cairo
// accepts: 5 pixels of A8 take 8 bytes, not 5. An invalid format or too great a width gives -1.
int cairo_format_stride_for_width(cairo_format_t format, int width) {
  return ZEM_CAIRO_CALL(cairo_format_stride_for_width)(format, width);
}
cairo_font_face_t* cairo_ft_font_face_create_for_pattern(FcPattern* pattern) {
  return ZEM_CAIRO_CALL(cairo_ft_font_face_create_for_pattern)(pattern);
}
// Adds flags to those already set on the face, so a face shared between styles keeps what an
// earlier caller asked for.
void cairo_ft_font_face_set_synthesize(cairo_font_face_t* font_face, unsigned int synth_flags) {
  ZEM_CAIRO_CALL(cairo_ft_font_face_set_synthesize)(font_face, synth_flags);
}
// Each successful lock needs its unlock. The face is shared, so calls into cairo between the two
// can deadlock, and its size may have to be set again by the caller.
FT_Face cairo_ft_scaled_font_lock_face(cairo_scaled_font_t* scaled_font) {
  return ZEM_CAIRO_CALL(cairo_ft_scaled_font_lock_face)(scaled_font);
}
void cairo_ft_scaled_font_unlock_face(cairo_scaled_font_t* scaled_font) {
  ZEM_CAIRO_CALL(cairo_ft_scaled_font_unlock_face)(scaled_font);
}
// The font is borrowed from the context: destroying it here would take away a reference that the
// caller does not own.
cairo_scaled_font_t* cairo_get_scaled_font(cairo_t* cr) { return ZEM_CAIRO_CALL(cairo_get_scaled_font)(cr); }
void cairo_glyph_path(cairo_t* cr, const cairo_glyph_t* glyphs, int num_glyphs) {
  ZEM_CAIRO_CALL(cairo_glyph_path)(cr, glyphs, num_glyphs);
}
cairo_surface_t* cairo_image_surface_create(cairo_format_t format, int width, int height) {
  return ZEM_CAIRO_CALL(cairo_image_surface_create)(format, width, height);
}
// The pixels stay the caller's and must outlive the surface, or at least its cairo_surface_finish.
cairo_surface_t* cairo_image_surface_create_for_data(unsigned char* data, cairo_format_t format, int width,
                                                     int height, int stride) {
  return ZEM_CAIRO_CALL(cairo_image_surface_create_for_data)(data, format, width, height, stride);
}
// Direct access goes between cairo_surface_flush, which completes pending drawing, and
// cairo_surface_mark_dirty, which makes cairo drop what it has cached.
unsigned char* cairo_image_surface_get_data(cairo_surface_t* surface) {
  return ZEM_CAIRO_CALL(cairo_image_surface_get_data)(surface);
}
int cairo_image_surface_get_stride(cairo_surface_t* surface) {
  return ZEM_CAIRO_CALL(cairo_image_surface_get_stride)(surface);
}
void cairo_line_to(cairo_t* cr, double x, double y) { ZEM_CAIRO_CALL(cairo_line_to)(cr, x, y); }
// The arguments go column by column: x becomes xx·x + xy·y + x0, and yx stands before xy. Swapping
// the two turns a rotation the other way.
void cairo_matrix_init(cairo_matrix_t* matrix, double xx, double yx, double xy, double yy, double x0,
                       double y0) {
  ZEM_CAIRO_CALL(cairo_matrix_init)(matrix, xx, yx, xy, yy, x0, y0);
}
void cairo_matrix_init_translate(cairo_matrix_t* matrix, double tx, double ty) {
  ZEM_CAIRO_CALL(cairo_matrix_init_translate)(matrix, tx, ty);
}
void cairo_move_to(cairo_t* cr, double x, double y) { ZEM_CAIRO_CALL(cairo_move_to)(cr, x, y); }
// Needed before an arc that starts a figure of its own, or cairo joins it by a line to the current
// point.
void cairo_new_sub_path(cairo_t* cr) { ZEM_CAIRO_CALL(cairo_new_sub_path)(cr); }
cairo_pattern_t* cairo_pattern_create_for_surface(cairo_surface_t* surface) {
  return ZEM_CAIRO_CALL(cairo_pattern_create_for_surface)(surface);
}
void cairo_pattern_destroy(cairo_pattern_t* pattern) { ZEM_CAIRO_CALL(cairo_pattern_destroy)(pattern); }
void cairo_pattern_set_extend(cairo_pattern_t* pattern, cairo_extend_t extend) {
  ZEM_CAIRO_CALL(cairo_pattern_set_extend)(pattern, extend);
}
void cairo_pattern_set_filter(cairo_pattern_t* pattern, cairo_filter_t filter) {
  ZEM_CAIRO_CALL(cairo_pattern_set_filter)(pattern, filter);
}
// The matrix leads from user space to the pattern, the reverse of what one expects: to draw an
// image at twice its size it scales by 0.5.
void cairo_pattern_set_matrix(cairo_pattern_t* pattern, const cairo_matrix_t* matrix) {
  ZEM_CAIRO_CALL(cairo_pattern_set_matrix)(pattern, matrix);
}
// write_func may be called as late as the finish or the last destroy of the surface, so closure
// must live until then. Sizes are in points, 72 to the inch.
cairo_surface_t* cairo_pdf_surface_create_for_stream(cairo_write_func_t write_func, void* closure,
                                                     double width_in_points, double height_in_points) {
  return ZEM_CAIRO_CALL(cairo_pdf_surface_create_for_stream)(write_func, closure, width_in_points,
                                                             height_in_points);
}
void cairo_rectangle(cairo_t* cr, double x, double y, double width, double height) {
  ZEM_CAIRO_CALL(cairo_rectangle)(cr, x, y, width, height);
}
void cairo_restore(cairo_t* cr) { ZEM_CAIRO_CALL(cairo_restore)(cr); }
void cairo_save(cairo_t* cr) { ZEM_CAIRO_CALL(cairo_save)(cr); }
void cairo_scale(cairo_t* cr, double sx, double sy) { ZEM_CAIRO_CALL(cairo_scale)(cr, sx, sy); }
void cairo_set_antialias(cairo_t* cr, cairo_antialias_t antialias) {
  ZEM_CAIRO_CALL(cairo_set_antialias)(cr, antialias);
}
// No dashes at all means a solid line; a negative length, or lengths that are all 0, puts the
// context into an error state.
void cairo_set_dash(cairo_t* cr, const double* dashes, int num_dashes, double offset) {
  ZEM_CAIRO_CALL(cairo_set_dash)(cr, dashes, num_dashes, offset);
}
void cairo_set_fill_rule(cairo_t* cr, cairo_fill_rule_t fill_rule) {
  ZEM_CAIRO_CALL(cairo_set_fill_rule)(cr, fill_rule);
}
void cairo_set_font_face(cairo_t* cr, cairo_font_face_t* font_face) {
  ZEM_CAIRO_CALL(cairo_set_font_face)(cr, font_face);
}
void cairo_set_font_matrix(cairo_t* cr, const cairo_matrix_t* matrix) {
  ZEM_CAIRO_CALL(cairo_set_font_matrix)(cr, matrix);
}
void cairo_set_font_options(cairo_t* cr, const cairo_font_options_t* options) {
  ZEM_CAIRO_CALL(cairo_set_font_options)(cr, options);
}
void cairo_set_line_cap(cairo_t* cr, cairo_line_cap_t line_cap) {
  ZEM_CAIRO_CALL(cairo_set_line_cap)(cr, line_cap);
}
void cairo_set_line_join(cairo_t* cr, cairo_line_join_t line_join) {
  ZEM_CAIRO_CALL(cairo_set_line_join)(cr, line_join);
}
// The width is measured in the user space in force at the stroke, so a cairo_scale in between
// changes the line.
void cairo_set_line_width(cairo_t* cr, double width) { ZEM_CAIRO_CALL(cairo_set_line_width)(cr, width); }
void cairo_set_source(cairo_t* cr, cairo_pattern_t* source) { ZEM_CAIRO_CALL(cairo_set_source)(cr, source); }
void cairo_set_source_rgb(cairo_t* cr, double red, double green, double blue) {
  ZEM_CAIRO_CALL(cairo_set_source_rgb)(cr, red, green, blue);
}
void cairo_show_text_glyphs(cairo_t* cr, const char* utf8, int utf8_len, const cairo_glyph_t* glyphs,
                            int num_glyphs, const cairo_text_cluster_t* clusters, int num_clusters,
                            cairo_text_cluster_flags_t cluster_flags) {
  // The macro yields a function pointer, and the parentheses on the next line call it.
  ZEM_CAIRO_CALL(cairo_show_text_glyphs)
  (cr, utf8, utf8_len, glyphs, num_glyphs, clusters, num_clusters, cluster_flags);
}
// An error stays with the context and turns later drawing into nothing, so one check after a
// series of calls is enough.
cairo_status_t cairo_status(cairo_t* cr) { return ZEM_CAIRO_CALL(cairo_status)(cr); }
void cairo_stroke(cairo_t* cr) { ZEM_CAIRO_CALL(cairo_stroke)(cr); }
void cairo_surface_destroy(cairo_surface_t* surface) { ZEM_CAIRO_CALL(cairo_surface_destroy)(surface); }
// Writes out what is left of a document; a failed write shows in cairo_surface_status only
// afterwards, so check it after this and before the destroy.
void cairo_surface_finish(cairo_surface_t* surface) { ZEM_CAIRO_CALL(cairo_surface_finish)(surface); }
void cairo_surface_flush(cairo_surface_t* surface) { ZEM_CAIRO_CALL(cairo_surface_flush)(surface); }
void cairo_surface_mark_dirty(cairo_surface_t* surface) { ZEM_CAIRO_CALL(cairo_surface_mark_dirty)(surface); }
void cairo_surface_show_page(cairo_surface_t* surface) { ZEM_CAIRO_CALL(cairo_surface_show_page)(surface); }
cairo_status_t cairo_surface_status(cairo_surface_t* surface) {
  return ZEM_CAIRO_CALL(cairo_surface_status)(surface);
}
cairo_status_t cairo_surface_write_to_png(cairo_surface_t* surface, const char* filename) {
  return ZEM_CAIRO_CALL(cairo_surface_write_to_png)(surface, filename);
}
void cairo_translate(cairo_t* cr, double tx, double ty) { ZEM_CAIRO_CALL(cairo_translate)(cr, tx, ty); }
