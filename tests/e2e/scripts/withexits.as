// versions: 5 6 7 8
// break and continue inside with blocks leave the with scope: "name" reads the object's inside
// the block and the timeline's after it.
var o = {name: "o"};
var name = "outer";
for (var i = 0; i < 5; i++) {
    with (o) {
        if (i == 1) continue;
        if (i == 3) break;
        trace("with " + i + " " + name);
    }
    trace("after " + i + " " + name);
}
trace("for " + i + " " + name);
var n = 0;
do {
    n++;
    with (o) {
        with ({name: "inner"}) {
            if (n < 3) continue;
            trace("nested " + n + " " + name);
            break;
        }
    }
} while (true);
trace("do " + n + " " + name);
var k = 0;
while (k < 10) {
    k++;
    with (o) {
        switch (k) {
        case 1:
            continue;
        case 2:
            trace("switch " + k + " " + name);
            break;
        default:
            if (k > 3) break;
        }
    }
}
trace("while " + k + " " + name);
function first(list, x) {
    for (var j = 0; j < list.length; j++) {
        with (list[j]) {
            if (v == x) break;
        }
    }
    return j;
}
trace("first " + first([{v: 4}, {v: 5}, {v: 6}], 5) + " " + name);
