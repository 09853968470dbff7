/*
 * Copies one text row; a cell that reads as a number is refused.
 */
#include "data/LocalizeData.h"

#include "data/RowReader.h"

LocalizeData LocalizeData::FromRow(const RowReader& r) {
    LocalizeData d;
    d.key = r.Text("key");
    d.eng = r.Text("english");
    d.kor = r.Text("korean");
    return d;
}
