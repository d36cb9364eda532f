#include "ConfigForm.h"

#include "asmProj.h"

#include <algorithm>

namespace ide {

namespace {

int Level(int value) {
    return value >= 0 && value < kLevelCount ? value : kNormalLevel;
}

std::int32_t UpdInterval(std::int32_t value) {
    return std::clamp(value, std::int32_t{0}, kUpdIntervalMax);
}

std::int32_t RealDelCount(std::int32_t value) {
    return std::clamp(value, kRealDelMin, kRealDelMax);
}

std::string FirstChar(std::string_view text) {
    return std::string(text.substr(0, 1));
}

bool InGrid(int row, std::size_t rows) {
    return row >= 0 && static_cast<std::size_t>(row) < rows;
}

} // namespace

std::string_view LevelName(int level) {
    static constexpr std::string_view kNames[kLevelCount] = {
        "Lowest", "Lower than Normal", "Normal", "Faster than Normal", "Fast", "Real-Time"};
    return level >= 0 && level < kLevelCount ? kNames[level] : std::string_view();
}

int FieldLimit(std::string_view text, int limit) {
    return std::max(limit, static_cast<int>(std::min<std::size_t>(text.size(), 1u << 30)));
}

std::int32_t ToolImage(std::string_view cell) {
    return ParseDecimal(cell).value_or(kDefaultToolImage);
}

namespace {

// Calls f(form field, configuration field) for every field the dialog shows as it is stored;
// Form and Cfg are const or not, so one list serves both directions.
template <class Form, class Cfg, class F> void VisitPlainFields(Form& f, Cfg& cfg, F&& visit) {
    auto& d = cfg.DirCfg;
    visit(f.rootdir, d.rootdir);
    visit(f.idsdir, d.idsdir);
    visit(f.edsdir, d.edsdir);
    visit(f.templatedir, d.templatedir);
    visit(f.tempdir, d.tempdir);
    visit(f.helpdir, d.helpdir);
    visit(f.tooldir, d.tooldir);
    visit(f.projdir, d.projdir);
    auto& e = cfg.EditorCfg;
    visit(f.mainx, e.mainx);
    visit(f.mainy, e.mainy);
    visit(f.mainw, e.mainw);
    visit(f.mainh, e.mainh);
    visit(f.mainmax, e.mainmax);
    visit(f.prew, e.prew);
    visit(f.preh, e.preh);
    visit(f.hpage, e.hpage);
    auto& b = cfg.BuildCfg;
    visit(f.pmode, b.pmode);
    visit(f.ids, b.ids);
    visit(f.eds, b.eds);
    visit(f.autostart, b.autostart);
    visit(f.displine, b.displine);
    visit(f.usecmd, b.usecmd);
    visit(f.asmpath, b.asmpath);
    visit(f.asmparams, b.asmparams);
    visit(f.asmdatafiles, b.asmdatafiles);
    visit(f.oswitch, b.oswitch);
    visit(f.cprintl, e.cprintl);
    visit(f.cprintt, e.cprintt);
    visit(f.cprintr, e.cprintr);
    visit(f.cprintb, e.cprintb);
    visit(f.printl, e.printl);
    visit(f.printt, e.printt);
    visit(f.printr, e.printr);
    visit(f.printb, e.printb);
}

} // namespace

TConfigForm ConfigToForm(const Config& cfg) {
    TConfigForm f;
    VisitPlainFields(f, cfg, [](auto& control, const auto& field) { control = field; });
    const TEditorCfg& e = cfg.EditorCfg;
    f.updinterval = UpdInterval(e.updinterval);
    f.threadlv = Level(e.threadlv);
    f.realdelcnt = RealDelCount(e.realdelcnt);
    f.asmspeed = Level(cfg.BuildCfg.asmspeed);
    f.asmspacechr = FirstChar(cfg.BuildCfg.asmspacechr);
    for (std::size_t i = 0; i < f.tools.size(); ++i) {
        const TTool& t = cfg.Tools[i];
        f.tools[i] = TToolRow{t.name, t.path, std::to_string(t.image)};
    }
    for (std::size_t i = 0; i < f.favorites.size(); ++i)
        f.favorites[i] = TFavRow{cfg.Favorites[i].title, cfg.Favorites[i].url};
    return f;
}

void PrintMarginsToForm(const TEditorCfg& e, TConfigForm& f) {
    f.cprintl = e.cprintl;
    f.cprintt = e.cprintt;
    f.cprintr = e.cprintr;
    f.cprintb = e.cprintb;
    f.printl = e.printl;
    f.printt = e.printt;
    f.printr = e.printr;
    f.printb = e.printb;
}

void FormToConfig(const TConfigForm& f, Config& cfg) {
    VisitPlainFields(f, cfg, [](const auto& control, auto& field) { field = control; });
    TEditorCfg& e = cfg.EditorCfg;
    e.updinterval = UpdInterval(f.updinterval);
    e.threadlv = Level(f.threadlv);
    e.realdelcnt = RealDelCount(f.realdelcnt);
    TBuildCfg& b = cfg.BuildCfg;
    b.asmspeed = Level(f.asmspeed);
    b.asmspacechr = f.asmspacechr.empty() ? std::string(" ") : FirstChar(f.asmspacechr);
    for (std::size_t i = 0; i < f.tools.size(); ++i) {
        const TToolRow& row = f.tools[i];
        cfg.Tools[i] = TTool{row.name, row.path, ToolImage(row.image)};
    }
    for (std::size_t i = 0; i < f.favorites.size(); ++i)
        cfg.Favorites[i] = TFav{f.favorites[i].title, f.favorites[i].url};
}

void StoreTool(TConfigForm& form, int row, std::string_view name, std::string_view path,
               std::int32_t image) {
    if (!InGrid(row, form.tools.size())) return;
    form.tools[static_cast<std::size_t>(row)] =
        TToolRow{std::string(name), std::string(path), std::to_string(image)};
}

void RemoveTool(TConfigForm& form, int row) {
    StoreTool(form, row, {}, {}, kDefaultToolImage);
}

void SetToolImage(TConfigForm& form, int row, std::int32_t image) {
    if (!InGrid(row, form.tools.size())) return;
    form.tools[static_cast<std::size_t>(row)].image = std::to_string(image);
}

void StoreFavorite(TConfigForm& form, int row, std::string_view title, std::string_view url) {
    if (!InGrid(row, form.favorites.size())) return;
    form.favorites[static_cast<std::size_t>(row)] = TFavRow{std::string(title), std::string(url)};
}

void RemoveFavorite(TConfigForm& form, int row) {
    StoreFavorite(form, row, {}, {});
}

bool ApplyFileFilters(TProject& project, std::string_view fileFilters, std::string_view exeFilters,
                      std::string_view defext) {
    bool changed = false;
    const auto take = [&changed](std::string& field, std::string_view text) {
        if (field == text) return;
        field = std::string(text);
        changed = true;
    };
    take(project.fileFilters, fileFilters);
    take(project.exeFilters, exeFilters);
    take(project.defext, defext);
    return changed;
}

} // namespace ide
