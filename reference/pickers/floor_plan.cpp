/*
 * Lets the user pick a sector by clicking its button on a site's floor plan. The window fetches
 * the site, swaps the default picture for the site's own when it has one, then queries the placed
 * sectors and creates one button for each, remembered in buttons_ under its control number. An
 * accepted control is looked up in that list, which fills GLO.FILTRO and the ESS buffer before the
 * window closes. ESS serves both as the query's row buffer and as the caller's result, so it is
 * saved and restored around the loading.
 */
#include "reference/pickers/floor_plan.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "core/frame/frame.h"
#include "core/services/zorvo_file.h"
#include "core/startup/startup.h"
#include "outside/datos/tables/company.h"
#include "outside/runtime/images.h"
#include "outside/runtime/message.h"
#include "outside/runtime/text.h"

namespace {

constexpr int kPlanWidth = 458, kPlanHeight = 344;
constexpr const char* kDefaultPlan = "EstadioPlano.jpg";

// The default plan, a schematic pitch: on white, a light-green field with a dark-green circle in
// its centre, 1024 × 768, as a 24-bit picture.
std::string pitch_picture() {
    // Rows of a 24-bit bitmap are padded to a multiple of 4 bytes. Here a row is 1024 * 3 = 3072
    // bytes, already a multiple, so the pixels need no padding; another width might.
    constexpr int w = 1024, h = 768, row = w * 3;
    auto le = [](std::string& s, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    std::string out = "BM";
    // The 14-byte file header and 40-byte info header make 54, so the size written is 54 + 3072 *
    // 768 = 2359350.
    le(out, 54 + row * h, 4);
    le(out, 0, 4);
    le(out, 54, 4);
    le(out, 40, 4);
    le(out, w, 4);
    // A negative height marks rows stored from the top: -768 becomes 0xFFFFFD00 and is written as
    // the bytes 00 FD FF FF.
    le(out, static_cast<std::uint32_t>(-h), 4);   // top-down rows
    le(out, 1, 2);
    le(out, 24, 2);
    for (int i = 0; i < 6; ++i) le(out, 0, 4);
    out.reserve(out.size() + static_cast<std::size_t>(row) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool field = x >= 64 && x < w - 64 && y >= 64 && y < h - 64;
            const int dx = x - w / 2, dy = y - h / 2, d2 = dx * dx + dy * dy;
            // Comparing squared distances avoids a square root: 118 pixels from the centre gives
            // 13924, between 12544 and 15376, so it lies on the ring. The ring is tested before
            // the field because its pixels are inside the field too.
            const bool ring = d2 >= 112 * 112 && d2 <= 124 * 124;
            // Blue, green, red.
            if (ring) out += std::string("\x00\x64\x00", 3);
            else if (field) out += std::string("\x90\xEE\x90", 3);
            else out += std::string("\xFF\xFF\xFF", 3);
        }
    return out;
}

// The comma expression registers the picture during static initialisation and yields true, giving
// the call a variable to initialise.
const bool plan_registered = (rt::register_image(kDefaultPlan, pitch_picture), true);

// A sector's button, by its control number.
struct SectorButton {
    int control = 0;
    std::int32_t sector = 0;
    std::string name;   // up to 100 characters
    std::string code;   // up to 10
};

// The sector table is not listed here: InitBrowse opens it and BeforeKill closes it.
const rt::Lazy<core::FrameDesc> kPlano([] { return core::FrameDesc{
    .procedure = "Empresas_Sectores:Plano:Elegir",
    .window = &resources::P53_WINDOW,
    .tables = {&EMPRESAS_SEDES},
    .resize_strategy = classlib::kResizeResize,
    .resize_min = true,
    .resize_max = true,
}; });

class PlanoWindow final : public core::ProcedureFrame {
public:
    explicit PlanoWindow(std::int32_t site) : ProcedureFrame(kPlano), site_(site) { (void)plan_registered; }

protected:
    void InitBrowse() override {
        Access_EMPRESAS_SEDES_SECTORES.UseFile();
        // Remembers whether this window's own open succeeded, so that BeforeKill closes the table
        // only in that case.
        sectors_opened_ = Access_EMPRESAS_SEDES_SECTORES.Open() == 0;
        Sectors.FileMgr = &Access_EMPRESAS_SEDES_SECTORES;
        Sectors.Open();
    }

    // The site's plan and buttons, once the window and its resizer are in place.
    void AddToolbarTargets() override {
        // Cancelled is the answer until a sector button is accepted, so every other way of closing
        // reports no choice.
        Response = RequestCancelled;
        ESE.clear();
        ESE.ID_SEDE = static_cast<std::int16_t>(site_);
        if (Access_EMPRESAS_SEDES.TryFetch(ESE_PORID) != 0) return;   // "Plano", the default plan, no buttons
        window_.title = Translator.Translate("Plano de " + std::string(rt::clip(std::string_view(ESE.DESCRIPCION))));
        if (ESE.PLANO.size() != 0) {
            rt::Control* picture = window_.find("?IMAGE1");
            picture->image = std::make_shared<const std::string>(ESE.PLANO.bytes());
            // The size is set again with the new picture because the sector positions are used
            // unscaled, as coordinates on a 458 by 344 plan.
            picture->width = kPlanWidth;
            picture->height = kPlanHeight;
        }
        window_.refresh();
        add_sector_buttons();
    }

    int TakeAccepted() override {
        const int accepted = window_.current().control;
        auto it = std::find_if(buttons_.begin(), buttons_.end(), [&](const SectorButton& b) { return b.control == accepted; });
        if (it != buttons_.end()) {
            GLO.FILTRO = rt::fit_string(it->code, 10);
            // The buffer is filled from the button before the fetch: ID_SECTOR is the key value,
            // and the pick completes whatever the fetch returns.
            ESS.clear();
            ESS.ID_SECTOR = static_cast<std::int16_t>(it->sector);
            ESS.DESCRIPCION = it->name;
            ESS.CODIGO = it->code;
            Access_EMPRESAS_SEDES_SECTORES.TryFetch(ESS_PORID);   // the whole record, as far as it reads
            Response = RequestCompleted;
            window_.close();
        }
        return WindowManager::TakeAccepted();
    }

    void BeforeKill() override {
        Sectors.Close();
        Sectors.Destruct();
        if (sectors_opened_) Access_EMPRESAS_SEDES_SECTORES.Close();
        // Cleared so that a second call does not close the table again.
        sectors_opened_ = false;
    }

private:
    void add_sector_buttons() {
        // The reader walks the rows through the sector buffer; the caller's record comes back after.
        EMPRESAS_SEDES_SECTORES_Record callers{"ESS"};
        callers.copy_from(ESS);
        // A sector counts as placed only if both coordinates are set and not zero; one at x 0, y
        // 50 gets no button.
        if (Sectors.Query("Id_Sede = " + std::to_string(ESE.ID_SEDE) +
                          " AND ISNULL(Pos_x,0) <> 0 AND ISNULL(Pos_y,0) <> 0") == 0) {
            while (Sectors.Next() == 0) {
                const int n = window_.create(rt::ctl::Button);
                // Zero means no control was created; that sector is skipped and the loop goes on.
                if (n == 0) continue;
                rt::Control* b = window_.control(n);
                b->text = rt::clip(std::string_view(ESS.DESCRIPCION));
                b->x = ESS.POS_X;
                b->y = ESS.POS_Y;
                b->width = ESS.ANCHO;
                b->height = ESS.ALTO;
                b->hidden = false;
                try {
                    buttons_.push_back({n, ESS.ID_SECTOR, std::string(rt::first_chars(std::string_view(ESS.DESCRIPCION), 100)),
                                        std::string(rt::clip(std::string_view(ESS.CODIGO)))});
                } catch (const std::bad_alloc&) {
                    // Without its row the button would pick nothing: it goes, and so do the rest.
                    window_.destroy(n);
                    rt::message("No hay memoria para los sectores del plano; se muestran los primeros " +
                                    std::to_string(buttons_.size()) + ".",
                                "Plano", rt::Icon::Exclamation);
                    break;
                }
            }
        }
        // Reached after a failed query and after the early break as well, so the caller's sector
        // record is restored in those cases too.
        ESS.copy_from(callers);
        window_.refresh();
    }

    std::int32_t site_;
    core::ZorvoFile Sectors;
    std::vector<SectorButton> buttons_;
    bool sectors_opened_ = false;
};

}  // namespace

namespace resources {

const rt::Lazy<rt::WindowDecl> P53_WINDOW([] { return rt::WindowDecl{
    .label = "P53$WINDOW",
    .title = "Plano",
    .icon = {},
    .mdi = false,
    .resizable = true,
    .width = kPlanWidth,
    .height = kPlanHeight,
    .controls = {rt::control(rt::ctl::Image, "?IMAGE1", kDefaultPlan).at(0, 0, kPlanWidth, kPlanHeight)},
}; });

}  // namespace resources

void Empresas_Sectores_Plano_Elegir(std::int32_t site) { core::run_window_procedure<PlanoWindow>(site); }
