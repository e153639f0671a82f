// Undefined reads as "" up to SWF 6 and as "undefined" from SWF 7; names are matched without
// regard to case up to SWF 6.
var u;
trace("[" + u + "]");
trace(Number(u));
var CamelCase = "set";
trace(camelcase);
trace(CAMELCASE == CamelCase);
function Shout() { return "shout"; }
trace(typeof shout);
