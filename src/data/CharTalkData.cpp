/*
 * Builds one talk line, Korean and English, from a table row.
 */
#include "data/CharTalkData.h"

#include "data/RowReader.h"

CharTalkData CharTalkData::FromRow(const RowReader& r) {
    CharTalkData d;
    d.key = r.Int("key");
    d.kor = r.Text("korean");
    d.eng = r.Text("english");
    return d;
}
