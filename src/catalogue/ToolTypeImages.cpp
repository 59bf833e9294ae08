/*
 * Maps a tool-type image index to its SVG resource path and its icon; the index is the position in
 * kImages.
 */
#include "catalogue/ToolTypeImages.h"

#include "catalogue/ResourceIcon.h"

#include <QFile>

#include <array>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this wrapper sits at file scope.
static void initIconResources()
{
    // The icons live in this static library; make sure they are registered.
    Q_INIT_RESOURCE(icons);
}

namespace
{

// The position is the index: index 3 maps to ":/tooltypes/03_freza_faska.svg".
constexpr std::array<const char*, 49> kImages{
    "00_all",
    "01_freza",
    "02_freza_plastin",
    "03_freza_faska",
    "04_freza_faska_plastin",
    "05_freza_sfera",
    "06_freza_sfera_plastin",
    "07_freza_disk",
    "08_freza_disk_plastin",
    "09_freza_rezba",
    "10_freza_rezba_plastin",
    "11_freza_konus",
    "12_sverlo",
    "13_sverlo_plastin1",
    "14_sverlo_plastin2",
    "15_centrovka",
    "16_zenkovka",
    "17_razvertka",
    "18_metchik",
    "19_rastochka",
    "20_rezec_prohodnoi",
    "21_rezec_rastochnoi",
    "22_rezec_rezba",
    "23_rezec_kanavka",
    "24_derzhavka_lezvie",
    "25_otrez_lezvie",
    "26_mini_rezci",
    "27_plastin_frez",
    "28_plastin_frez_rezba",
    "29_plastin_sverlo",
    "30_plastin_rastochka",
    "31_plastin_tokarn",
    "32_plastin_kanavka",
    "33_plastin_rezba",
    "34_shtangencirkul",
    "35_glubinomer",
    "36_mikrometr",
    "37_shtangenreismus",
    "38_nutromer_2t",
    "39_nutromer_3t",
    "40_kroncirkul",
    "41_indikator",
    "42_nabor_mer",
    "43_probka_gladkaya",
    "44_probka_rezba",
    "45_kolco_rezba",
    "46_nabor_shupov",
    "47_uglomer",
    "48_shablon",
};

} // namespace

int ToolTypeImageCount()
{
    return int(kImages.size());
}

QString ToolTypeImagePath(int index)
{
    // A negative or too large index, including -1 for no image, gives an empty path.
    if (index < 0 || index >= ToolTypeImageCount())
        return QString();
    return QStringLiteral(":/tooltypes/%1.svg").arg(QLatin1String(kImages[size_t(index)]));
}

QIcon ToolTypeIcon(int index)
{
    // A function-local static runs the registration once, on the first icon request.
    static const bool registered = (initIconResources(), true);
    Q_UNUSED(registered);
    const QString path = ToolTypeImagePath(index);
    // An out-of-range index yields a null QIcon instead of a resource lookup.
    return path.isEmpty() ? QIcon() : ResourceIcon(path);
}
