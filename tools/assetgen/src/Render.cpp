/*
 * Draws the selected pictures of a manifest on several threads and writes each to the path that
 * staging hands out. renderPictures groups outputs into jobs by entry and state, and runInParallel
 * shares the jobs among the threads. Within a job, renderPicture draws each output, over a common
 * base layer where there is one, and writeImage encodes it. Painters are shared between threads,
 * so their const methods must tolerate simultaneous calls. Committing the staged files is left to
 * the caller.
 */
#include "Render.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "Canvas.h"
#include "ImageWriter.h"
#include "Parallel.h"

namespace assetgen {

namespace {

// "disabled" and "off" ask the painter for the normal look, because renderPicture greys it
// afterwards.
PaintRequest requestFor(const PictureOutput& output) {
    return {output.language, output.state == "pressed" ? "pressed" : "normal"};
}

SurfacePtr renderBase(const PictureEntry& entry, const PictureOutput& output) {
    Canvas canvas(entry.size.width, entry.size.height);
    entry.painter->paintBase(canvas.cr(), entry.size, requestFor(output));
    cairo_surface_flush(canvas.surface.get());
    // The surface is a member of a local object, which a return does not move implicitly, so the
    // std::move is needed.
    return std::move(canvas.surface);
}

}  // namespace

SurfacePtr renderPicture(const PictureEntry& entry, const PictureOutput& output,
                         cairo_surface_t* base) {
    Canvas canvas(entry.size.width, entry.size.height);
    const PaintRequest request = requestFor(output);
    if (base) {
        // The base is only a source here and stays unchanged, so one base serves every language of
        // the job.
        cairo_set_source_surface(canvas.cr(), base, 0, 0);
        cairo_paint(canvas.cr());
        entry.painter->paintWords(canvas.cr(), entry.size, request);
    } else {
        entry.painter->paint(canvas.cr(), entry.size, request);
    }
    cairo_surface_flush(canvas.surface.get());
    // Greying comes last so that it covers the base and the words alike.
    if (output.state == "disabled") desaturate(canvas.surface.get(), 0.85, 0.9);
    if (output.state == "off") desaturate(canvas.surface.get(), 0.9, 0.7);
    return std::move(canvas.surface);
}

Result<int> renderPictures(const PictureManifest& manifest, Staging& staging,
                           const RenderOptions& options) {
    // One job per entry and state: its languages share one base layer.
    struct Job {
        // Points into manifest.pictures, which must stay unchanged while the jobs run.
        const PictureEntry* entry;
        std::vector<PictureOutput> outputs;
    };
    std::vector<Job> jobs;
    for (const auto& e : manifest.pictures) {
        if (!options.only.empty() && e.file.find(options.only) == std::string::npos) continue;
        for (auto& out : e.outputs()) {
            // Comparing with the last job is enough because outputs() keeps a state's languages
            // together. A worded entry with a pressed variant gives two jobs, each holding one
            // output per language.
            if (jobs.empty() || jobs.back().entry != &e ||
                jobs.back().outputs[0].state != out.state)
                jobs.push_back({&e, {}});
            jobs.back().outputs.push_back(out);
        }
    }
    // Largest first, so no thread is left with a big picture at the end.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        // Cost is pixels times outputs: a 100x100 picture in three languages (30000) goes before a
        // single 150x150 one (22500).
        return a.entry->size.width * a.entry->size.height * a.outputs.size() >
               b.entry->size.width * b.entry->size.height * b.outputs.size();
    });

    std::atomic<int> files{0};
    const Status st = runInParallel(jobs.size(), options.jobs, [&](size_t i) {
        const Job& job = jobs[i];
        SurfacePtr base;
        // A separate base pays off only when several outputs reuse it; otherwise base stays null
        // and paint() draws everything.
        if (job.entry->painter->layered() && job.outputs.size() > 1)
            base = renderBase(*job.entry, job.outputs[0]);
        std::string errors;
        for (const auto& out : job.outputs) {
            auto path = staging.prepare(out.path);
            Status one = path ? Status::success() : Status::failure(path.error());
            if (one.ok()) {
                SurfacePtr picture = renderPicture(*job.entry, out, base.get());
                one = writeImage(picture.get(), path.value(), job.entry->matte);
            }
            if (!one.ok()) errors += (errors.empty() ? "" : "\n") + one.error;
            // Failed outputs are counted too, but the total is returned only when nothing failed.
            ++files;
        }
        return errors.empty() ? Status::success() : Status::failure(errors);
    });
    if (!st.ok()) return Result<int>::failure(st.error);
    return files.load();
}

}  // namespace assetgen
