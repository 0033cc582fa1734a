graph [
  directed 0
  name "string"
  node [
    id 0
    p "a &quot;quoted&quot; one"
  ]
  node [
    id 1
    p "&#233;t&#233;"
  ]
  node [
    id 2
  ]
  node [
    id 3
  ]
  edge [
    source 0
    target 1
    p "x"
  ]
  edge [
    source 1
    target 2
  ]
  edge [
    source 3
    target 0
  ]
]
