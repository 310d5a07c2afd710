/*
 * Builds the whole tips document in memory from literals compiled into the program. demo() sets
 * the version and then one key per language, and tips() turns each language's list into a JSON
 * array in the order written. The lists stand on their own and differ in length, so a reader must
 * take each list's size from the list itself.
 */
#include "tips_document.h"

#include <initializer_list>

namespace {

// Points at string literals, which live as long as the program, so nothing here is owned or freed.
struct Tip {
    const char* icon;
    const char* title;
    const char* message;
};

// An empty list gives an empty array, not null, because the result starts out as an array.
Json tips(std::initializer_list<Tip> list) {
    Json result = Json::array();
    for (const Tip& tip : list) {
        // Each inner pair starts with a string, so the braces build an object with three members
        // and not an array of arrays. The text goes in as it stands, so the literals must be UTF-8
        // for the JSON to be valid.
        result.push_back(Json{{"icon", tip.icon}, {"title", tip.title}, {"message", tip.message}});
    }
    return result;
}

} // namespace

Json TipsDocument::demo(qint64 version) {
    Json document = Json::object();
    // The version is a number beside the language keys, so code that walks the keys must expect
    // one value that is not a list.
    document["version"] = version;
    // The lists below keep this order of icons: electric, water, wind, then green where there is a
    // fourth tip.
    document["EN"] = tips({
        {"Electric.png", "Lights off after seven",
         "Office lighting switches off at 7 pm. Use your desk lamp if you stay late."},
        {"Water.png", "Every drop counts",
         "Report a dripping tap to reception: one leak can waste 20 litres a day."},
        {"Wind.png", "Keep the windows shut",
         "The air conditioning works best with the windows closed."},
        {"Green.png", "Take the stairs",
         "Walking up two floors saves a lift ride and keeps you fit."},
    });
    // The keys are not language codes: BR holds Portuguese, whose language code would be pt.
    document["BR"] = tips({
        {"Electric.png", "Luzes apagadas às sete",
         "A iluminação do escritório desliga às 19h. Use a luminária de mesa se ficar até mais "
         "tarde."},
        {"Water.png", "Cada gota conta",
         "Avise a recepção sobre torneiras pingando: um vazamento desperdiça 20 litros por dia."},
        {"Wind.png", "Janelas fechadas",
         "O ar-condicionado funciona melhor com as janelas fechadas."},
        {"Green.png", "Use as escadas",
         "Subir dois andares a pé economiza uma viagem de elevador e faz bem à saúde."},
    });
    document["ES"] = tips({
        {"Electric.png", "Luces apagadas a las siete",
         "La iluminación de la oficina se apaga a las 19 h. Usa la lámpara de escritorio si te "
         "quedas más tarde."},
        {"Water.png", "Cada gota cuenta",
         "Avisa en recepción si un grifo gotea: una fuga puede desperdiciar 20 litros al día."},
        {"Wind.png", "Ventanas cerradas",
         "El aire acondicionado rinde mejor con las ventanas cerradas."},
        {"Green.png", "Sube por las escaleras",
         "Subir dos pisos a pie ahorra un viaje en ascensor y te mantiene en forma."},
    });
    document["VN"] = tips({
        {"Electric.png", "Tắt đèn lúc bảy giờ",
         "Đèn văn phòng tự tắt lúc 19 giờ. Hãy dùng đèn bàn nếu bạn ở lại muộn."},
        {"Water.png", "Tiết kiệm từng giọt nước",
         "Hãy báo lễ tân khi vòi nước bị rỉ: một chỗ rò có thể lãng phí 20 lít mỗi ngày."},
        {"Wind.png", "Đóng cửa sổ", "Điều hòa hoạt động hiệu quả nhất khi cửa sổ được đóng kín."},
        {"Green.png", "Đi cầu thang bộ",
         "Đi bộ hai tầng giúp tiết kiệm điện thang máy và tốt cho sức khỏe."},
    });
    // Three tips only: this list has no Green.png entry.
    document["THAI"] = tips({
        {"Electric.png", "ปิดไฟเวลาหนึ่งทุ่ม",
         "ไฟในสำนักงานจะปิดเวลา 19.00 น. หากอยู่ทำงานดึก โปรดใช้โคมไฟตั้งโต๊ะ"},
        {"Water.png", "ทุกหยดมีค่า", "หากพบก๊อกน้ำรั่ว โปรดแจ้งแผนกต้อนรับ น้ำรั่วจุดเดียวอาจสูญเสียน้ำ 20 ลิตรต่อวัน"},
        {"Wind.png", "ปิดหน้าต่างไว้", "เครื่องปรับอากาศทำงานได้ดีที่สุดเมื่อปิดหน้าต่าง"},
    });
    // BAH holds Indonesian text.
    document["BAH"] = tips({
        {"Electric.png", "Lampu padam pukul tujuh",
         "Lampu kantor padam pukul 19.00. Gunakan lampu meja jika Anda bekerja lembur."},
        {"Water.png", "Setiap tetes berharga",
         "Laporkan keran yang bocor ke resepsionis: satu kebocoran bisa membuang 20 liter "
         "sehari."},
        {"Wind.png", "Tutup jendela", "AC bekerja paling efisien saat jendela tertutup."},
        {"Green.png", "Naik tangga",
         "Naik dua lantai lewat tangga menghemat listrik lift dan menyehatkan."},
    });
    // CH is written in simplified characters, TW and HK below in traditional ones.
    document["CH"] = tips({
        {"Electric.png", "七点关灯", "办公室照明于晚上7点关闭。如需加班，请使用台灯。"},
        {"Water.png", "节约每一滴水", "发现水龙头滴漏请告知前台，一处漏水每天可浪费20升水。"},
        {"Wind.png", "请关好窗户", "关闭窗户时空调效率最高。"},
        {"Green.png", "多走楼梯", "步行上下两层楼，既节省电梯用电，又有益健康。"},
    });
    document["TW"] = tips({
        {"Electric.png", "七點關燈", "辦公室照明於晚上7點關閉。如需加班，請使用檯燈。"},
        {"Water.png", "珍惜每一滴水", "發現水龍頭滴漏請告知櫃檯，一處漏水每天可浪費20公升水。"},
        {"Wind.png", "請關好窗戶", "關閉窗戶時冷氣效率最高。"},
        {"Green.png", "多走樓梯", "步行上下兩層樓，既節省電梯用電，又有益健康。"},
    });
    // Not a copy of TW: the wording differs, as in 水喉 for the tap where TW has 水龍頭. This list also
    // stops after three tips.
    document["HK"] = tips({
        {"Electric.png", "七點熄燈", "辦公室照明於晚上7時關閉。如需加班，請使用枱燈。"},
        {"Water.png", "珍惜每一滴水", "發現水喉滴水請通知接待處，一處漏水每日可浪費20公升水。"},
        {"Wind.png", "請關好窗", "關窗時冷氣效率最高。"},
    });
    document["JP"] = tips({
        {"Electric.png", "19時に消灯",
         "オフィスの照明は19時に消灯します。残業時はデスクライトをご利用ください。"},
        {"Water.png", "一滴の水も大切に",
         "蛇口の水漏れは受付までお知らせください。1か所の漏れで1日20リットルが無駄になります。"},
        {"Wind.png", "窓を閉めましょう", "窓を閉めるとエアコンが最も効率よく働きます。"},
        {"Green.png", "階段を使いましょう",
         "2フロア分を階段で移動すれば、エレベーターの電力を節約でき、健康にも良いです。"},
    });
    return document;
}
