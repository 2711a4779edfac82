#pragma once
// Reports of the toolkit model: a report declared in code (paper, orientation, unit, font, bands
// of controls), opened as a Report whose properties and controls a procedure changes before it
// prints, the report that is the calling thread's current target, and the preview's pages, one
// file each, that belong to the report.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The report's unit of measure for positions and sizes.
enum class ReportUnit { Thousandths, Millimetres, Points };

struct Font {
    std::string name;
    int size = 0;
    long color = 0;        // 00BBGGRR
    int style = 400;       // weight, with the italic and underline bits of the runtime above it
    int charset = 0;
};

// Paper kinds by the system's numbers; a size of the user's own takes its height and width.
inline constexpr int kPaperLetter = 1;
inline constexpr int kPaperA4 = 9;
inline constexpr int kPaperOwnSize = 256;

enum class BandKind { Header, Detail, Break, Footer, Form };

struct ReportControlDecl {
    int type = 0;               // control types of the runtime (events.h): string, text, image, box …
    std::string label;
    std::string text;
    std::string picture;
    std::string use;            // the field it prints
    Font font;                  // empty name: the report's
    long background = -1;       // -1: none
    bool hidden = false;
    int x = 0, y = 0, width = 0, height = 0;   // in the report's unit, within its band
};

struct BandDecl {
    BandKind kind = BandKind::Detail;
    std::string label;          // "?Detail1"
    int height = 0;
    std::vector<ReportControlDecl> controls;
};

struct ReportDecl {
    std::string label;          // "Report"
    std::string title;
    Font font;
    long background = -1;
    int x = 0, y = 0, width = 0, height = 0;
    int paper = kPaperA4;
    int paper_height = 0, paper_width = 0;   // with kPaperOwnSize
    ReportUnit unit = ReportUnit::Thousandths;
    bool landscape = false;
    std::vector<BandDecl> bands;
};

// One control of an open report; numbered from 1 in declaration order across the bands.
struct ReportControl {
    int number = 0;
    int type = 0;
    int band = 0;               // index into Report::bands()
    std::string label;
    std::string text;
    std::string picture;
    std::string use;
    Font font;
    long background = -1;
    bool hidden = false;
    int x = 0, y = 0, width = 0, height = 0;
};

class Report {
public:
    Report(const ReportDecl& decl, std::string procedure);
    ~Report();   // the preview's page files go with the report
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const std::string& procedure() const { return procedure_; }
    const ReportDecl& decl() const { return decl_; }

    // Properties, the resource's until a procedure changes them.
    std::string title;
    Font font;
    long background = -1;
    int x = 0, y = 0, width = 0, height = 0;
    int paper = kPaperA4;
    int paper_height = 0, paper_width = 0;
    ReportUnit unit = ReportUnit::Thousandths;
    bool landscape = false;

    ReportControl* control(int number);
    const ReportControl* control(int number) const;
    int last_control() const { return static_cast<int>(controls_.size()); }
    const std::vector<BandDecl>& bands() const { return decl_.bands; }

    // The preview queue: the page files in page order.
    const std::vector<std::string>& pages() const { return pages_; }
    // A new empty page file at the end of the preview, in the report's own folder; its name, or
    // empty when it could not be made (why in error).
    std::string new_page(std::string& error);

private:
    ReportDecl decl_;
    std::string procedure_;
    std::vector<ReportControl> controls_;
    std::vector<std::string> pages_;
    std::string folder_;        // made with the first page
};

// The report the calling thread's report statements act on (SETTARGET); null for none.
Report* current_target();
void set_target(Report* report);

// Makes a report the calling thread's target while it lives, then puts the previous one back.
class TargetScope {
public:
    explicit TargetScope(Report& report) : previous_(current_target()) { set_target(&report); }
    ~TargetScope() { set_target(previous_); }
    TargetScope(const TargetScope&) = delete;
    TargetScope& operator=(const TargetScope&) = delete;

private:
    Report* previous_;
};

}  // namespace rt
