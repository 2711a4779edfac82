/*
 * Turns a report declaration into an open report that can be changed, and keeps its preview pages
 * on disk. The constructor copies the declaration's properties and controls, so later changes
 * leave the declaration as it was. Page files gather in one temporary folder that the destructor
 * deletes. Each thread has its own current target, a plain pointer that owns nothing.
 */
#include "outside/runtime/report.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace rt {
namespace {

thread_local Report* target = nullptr;

}  // namespace

Report::Report(const ReportDecl& decl, std::string procedure) : decl_(decl), procedure_(std::move(procedure)) {
    title = decl.title;
    font = decl.font;
    background = decl.background;
    x = decl.x;
    y = decl.y;
    width = decl.width;
    height = decl.height;
    paper = decl.paper;
    paper_height = decl.paper_height;
    paper_width = decl.paper_width;
    unit = decl.unit;
    landscape = decl.landscape;
    for (std::size_t b = 0; b < decl.bands.size(); ++b)
        for (const ReportControlDecl& d : decl.bands[b].controls) {
            ReportControl c;
            // The count runs on across bands: with two controls in the first band, the second
            // band's first control gets number 3 and band 1. control() relies on the number being
            // the index plus one.
            c.number = static_cast<int>(controls_.size()) + 1;
            c.type = d.type;
            c.band = static_cast<int>(b);
            c.label = d.label;
            c.text = d.text;
            c.picture = d.picture;
            c.use = d.use;
            c.font = d.font;
            c.background = d.background;
            c.hidden = d.hidden;
            c.x = d.x;
            c.y = d.y;
            c.width = d.width;
            c.height = d.height;
            controls_.push_back(std::move(c));
        }
}

Report::~Report() {
    if (target == this) target = nullptr;
    if (!folder_.empty()) {
        // With an error_code, a failed delete is ignored instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

ReportControl* Report::control(int number) {
    if (number < 1 || number > last_control()) return nullptr;
    return &controls_[static_cast<std::size_t>(number - 1)];
}

const ReportControl* Report::control(int number) const { return const_cast<Report*>(this)->control(number); }

std::string Report::new_page(std::string& error) {
    if (folder_.empty()) {
        // mkdtemp writes the name it chose over the X's. folder_ is set only on success, so after
        // a failure the next call tries again.
        std::string pattern = (std::filesystem::temp_directory_path() / "moltra-preview-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error = "no se pudo crear la carpeta de la vista previa: " + std::string(std::strerror(errno));
            return {};
        }
        folder_ = pattern;
    }
    char name[32];
    std::snprintf(name, sizeof name, "page%05zu.wmf", pages_.size() + 1);
    std::string path = (std::filesystem::path(folder_) / name).string();
    std::ofstream file(path, std::ios::binary);
    if (!file) {
        error = "no se pudo crear la página " + path + ": " + std::strerror(errno);
        return {};
    }
    // Recorded only once the file has opened, so a failure leaves the count alone and the next
    // call reuses the number: after two pages, page00003.wmf.
    pages_.push_back(path);
    return path;
}

Report* current_target() { return target; }
void set_target(Report* report) { target = report; }

}  // namespace rt
